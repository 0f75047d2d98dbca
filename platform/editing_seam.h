// What the editor offers a desktop back end beside its button rules: its
// tools as a mouse and the usual keyboard shortcuts reach them, whether
// anything is unsaved, and what the desktop shows over the picture. The
// console and the headless console never call it, so the editor's frames and
// button rules do not depend on it.
#pragma once

#include <cstdint>
#include <vector>

class CEditingSeam {
 public:
  enum class Shortcut { Undo, Redo, Save, PreviousMap, NextMap };

  // Pointer positions are pixels of the 320 x 240 picture; a point outside it
  // (the window's letterbox) is passed on as it is. The left button acts as
  // A does, the right one as X does.
  virtual void PointerMoved(int x, int y) = 0;
  virtual void PointerPressed(int x, int y, bool right) = 0;
  virtual void PointerReleased(int x, int y, bool right) = 0;
  // Positive steps turn the wheel away from the user.
  virtual void WheelTurned(int steps) = 0;
  virtual void RunShortcut(Shortcut shortcut) = 0;

  virtual bool HasUnsavedChanges() const = 0;
  // The levels file as SAVE MAPS would write it now.
  virtual std::vector<uint8_t> UnsavedFile() const = 0;

  // Called when the program polls its buttons: the editor has drawn its
  // frame but for the menu by then, so the overlay labels what the frame
  // shows even when the buttons change it.
  virtual void FrameDrawn() = 0;
  // Draws the desktop's additions over a copy of the frame about to be shown.
  virtual void DrawOverlay(uint16_t* frame) = 0;

 protected:
  ~CEditingSeam() = default;
};

// The editor offers its seam once at start; null while none is offered.
void OfferEditingSeam(CEditingSeam* seam);
CEditingSeam* OfferedEditingSeam();
