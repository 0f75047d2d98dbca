// The editor's side of the desktop seam: the mouse and the shortcuts reach
// the same tools as the buttons, under the same rules (protected cells, one
// undo step per changed cell; while the menu is open only its items answer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "platform/editing_seam.h"

// How long the save notice of the shortcut stays up: two seconds of frames.
constexpr int kNoticeFrames = 154;

class EditorSeam : public CEditingSeam {
 public:
  explicit EditorSeam(EditorState& state) : state(state) {}
  virtual ~EditorSeam() = default;

  void PointerMoved(int x, int y) override;
  void PointerPressed(int x, int y, bool right) override;
  void PointerReleased(int x, int y, bool right) override;
  void WheelTurned(int steps) override;
  void RunShortcut(Shortcut shortcut) override;
  bool HasUnsavedChanges() const override;
  std::vector<uint8_t> UnsavedFile() const override;
  void FrameDrawn() override;
  void DrawOverlay(uint16_t* frame) override;

  // What the overlay names: the creature under the picker's highlight, or in
  // the slot whose help box shows; null for none.
  const char* Label() const { return label[0] != '\0' ? label : nullptr; }
  bool LabelInPicker() const { return labelInPicker; }

 private:
  // What the held mouse button started on.
  enum class Drag { None, Paint, Clear, Toolbar, Picker, Menu };

  bool Editing() const;
  bool Picking() const;
  void PaintAlong(int column, int row);
  void SetLabel(int creatureId);

  EditorState& state;
  Drag drag = Drag::None;
  bool dragRight = false;
  int dragColumn = 0;  // the cell the stroke last painted, the item pressed
  int dragRow = 0;
  char label[16] = {};  // in capitals, as the built-in font has them
  bool labelInPicker = false;
  int helpColumn = -1;  // the toolbar column whose help box the frame shows
  std::string notice;
  int noticeFrames = 0;
};
