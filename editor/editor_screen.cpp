/*
 * Draws the editor's toolbar, its help boxes and the pulsing cursor into a 16-bit frame buffer
 * from an EditorState. DrawEditorScreen is the per-frame entry. It advances the cursor pulse kept
 * in the state and draws the toolbar with its mirror guides and corner crosses. Then it draws the
 * creature picker and stops, stops at once while the menu is open, or else draws the help box when
 * the cursor is on the toolbar row and finishes with the cursor. HelpForColumn maps a cursor
 * column to one of the static help texts, and DrawHelpBox is public so that a layer drawing over a
 * finished frame can redraw a box with `over` set.
 */
#include "editor/editor_screen.h"

#include <cstdio>

#include "editor/creature_picker.h"
#include "editor/creature_pictures.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/hardware.h"

namespace {

// Pixel row where the toolbar strip starts; every row from here to kScreenHeight is repainted with
// the background each frame.
constexpr int kToolbarTop = 232;
constexpr uint16_t kToolbarBackground = 0x4208;
constexpr uint16_t kGuideColour = 0x03E8;
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;
constexpr uint16_t kYellow = 0xFFE0;
constexpr uint16_t kIconFrame = 0x8410;
constexpr uint16_t kIconInside = 0x738E;
constexpr uint16_t kShortcutColour = 0xFFF0;
constexpr uint16_t kHintColour = 0xD69F;

// Each box has an optional shortcut line, a title and an optional hint, and DrawHelpBox skips the
// null lines. The desktop seam matches these titles by their text to swap in its own wording, so
// changing a title changes that matching.
const ToolbarHelp kWallHelp = {"SHORTCUT: VOL UP,DOWN", "SELECT CURRENT WALL", nullptr};
const ToolbarHelp kMirrorAcrossHelp = {nullptr, "MIRROR LEFT TO RIGHT", "X: MIRROR RIGHT TO LEFT"};
const ToolbarHelp kMirrorDownHelp = {nullptr, "MIRROR TOP TO BOTTOM", "X: MIRROR BOTTOM TO TOP"};
const ToolbarHelp kClearHelp = {nullptr, "CLEAR SCREEN", nullptr};
const ToolbarHelp kUndoHelp = {"SHORTCUT: Y:UNDO  B:REDO", "UNDO LAST CHANGE", "X: REDO"};
const ToolbarHelp kCreatureHelp = {nullptr, "SELECT CREATURE", "X: CLEAR CREATURE"};
const ToolbarHelp kMinimumHelp = {nullptr, "MINIMUM CREATURES", "A: INCREASE, X: DECREASE"};
const ToolbarHelp kStartingHelp = {nullptr, "STARTING CREATURES", "A: INCREASE, X: DECREASE"};
const ToolbarHelp kInsertHelp = {nullptr, "INSERT MAP", nullptr};
const ToolbarHelp kDeleteHelp = {nullptr, "DELETE CURRENT MAP", nullptr};
const ToolbarHelp kCopyHelp = {nullptr, "COPY MAP", "COPIED MAP WILL BE LAST MAP"};
const ToolbarHelp kPreviousHelp = {"SHORTCUT: LEFT SHOULDER BUTTON", "PREVIOUS MAP",
                                   "X: MOVE THIS MAP BACK ONE SPOT"};
const ToolbarHelp kNextHelp = {"SHORTCUT: RIGHT SHOULDER BUTTON", "NEXT MAP",
                               "X: MOVE THIS MAP FORWARD ONE SPOT"};

// Puts p into bit fields at shifts 11, 6 and 0. p must stay below 32 so the fields neither overlap
// nor leave 16 bits; the cursor pulse keeps it between 10 and 31.
uint16_t Grey(int p) {
  return static_cast<uint16_t>((p << 11) | (p << 6) | p);
}

// An 8x8 red X with its top-left corner at (x, y), covering exactly one map cell.
void DrawCross(int x, int y, uint16_t* buffer) {
  DrawLine(x, y, x + 7, y + 7, kRed, buffer);
  DrawLine(x + 7, y, x, y + 7, kRed, buffer);
}

void DrawToolbar(const EditorState& state, uint16_t* buffer) {
  CGraphics* graphics = CGraphics::Instance();
  for (int y = kToolbarTop; y < kScreenHeight; ++y) {
    DrawLine(0, y, 319, y, kToolbarBackground, buffer);
  }

  // Mirror guides on the axes of the mirror tools.
  DrawLine(160, 0, 160, 232, kGuideColour, buffer);
  DrawLine(0, 116, 320, 116, kGuideColour, buffer);

  // Marks the cells (1,1), (38,1), (38,27) and (1,27) in 8-pixel cell units, one cell in from each
  // corner.
  DrawCross(8 * 1, 8 * 1, buffer);
  DrawCross(8 * 38, 8 * 1, buffer);
  DrawCross(8 * 38, 8 * 27, buffer);
  DrawCross(8 * 1, 8 * 27, buffer);

  // The wall pictures sit at x 0, 8, 16 and 24, the toolbar columns 0 to 3 that HelpForColumn
  // gives to the wall help.
  graphics->DrawImageByIndex(0, 232, 54);
  graphics->DrawImageByIndex(8, 232, 55);
  graphics->DrawImageByIndex(16, 232, 115);
  graphics->DrawImageByIndex(24, 232, 116);

  // wallKind counts from 1, so kind 1 frames cell 0; for example, kind 3 gives c = 2 and a yellow
  // box at x 16 to 23.
  const int c = state.wallKind - 1;
  DrawLine(8 * c, 232, 8 * c + 7, 232, kYellow, buffer);
  DrawLine(8 * c, 239, 8 * c + 7, 239, kYellow, buffer);
  DrawLine(8 * c, 232, 8 * c, 239, kYellow, buffer);
  DrawLine(8 * c + 7, 232, 8 * c + 7, 238, kYellow, buffer);

  // Insert: a green plus.
  DrawLine(265, 235, 270, 235, kGreen, buffer);
  DrawLine(265, 236, 270, 236, kGreen, buffer);
  DrawLine(267, 233, 267, 238, kGreen, buffer);
  DrawLine(268, 233, 268, 238, kGreen, buffer);
  // Delete: a red cross.
  DrawLine(273, 233, 278, 238, kRed, buffer);
  DrawLine(274, 233, 279, 238, kRed, buffer);
  DrawLine(278, 233, 273, 238, kRed, buffer);
  DrawLine(279, 233, 274, 238, kRed, buffer);
  // At x 282 this lands in column 35, the copy item; the plus at x 265 to 270 is column 33
  // (insert) and the cross at 273 to 279 is column 34 (delete).
  DrawText("C", 282, 232, kYellow, buffer, 256);

  // Left-right mirror.
  DrawLine(40, 232, 47, 232, kIconFrame, buffer);
  DrawLine(40, 239, 47, 239, kIconFrame, buffer);
  DrawLine(40, 232, 40, 239, kIconFrame, buffer);
  DrawLine(47, 232, 47, 238, kIconFrame, buffer);
  for (int x = 41; x <= 43; ++x) DrawLine(x, 233, x, 238, kIconInside, buffer);
  DrawLine(41, 235, 46, 235, kYellow, buffer);
  DrawLine(46, 235, 44, 233, kYellow, buffer);
  DrawLine(46, 235, 44, 237, kYellow, buffer);

  // Top-bottom mirror.
  DrawLine(56, 232, 63, 232, kIconFrame, buffer);
  DrawLine(56, 239, 63, 239, kIconFrame, buffer);
  DrawLine(56, 232, 56, 239, kIconFrame, buffer);
  DrawLine(63, 232, 63, 239, kIconFrame, buffer);
  for (int y = 233; y <= 235; ++y) DrawLine(57, y, 62, y, kIconInside, buffer);
  DrawLine(59, 233, 59, 238, kYellow, buffer);
  DrawLine(59, 238, 57, 236, kYellow, buffer);
  DrawLine(59, 238, 61, 236, kYellow, buffer);

  // These start at columns 9 and 14, the first columns of the CLEAR and UNDO ranges in
  // HelpForColumn.
  DrawText("CLEAR", 72, 232, kYellow, buffer, 256);
  DrawText("UNDO", 112, 232, kYellow, buffer, 256);

  char text[16];
  // Shown counting from 1: currentMap 0 prints as 01.
  std::snprintf(text, sizeof text, "%02d", state.currentMap + 1);
  DrawText(text, 298, 232, kWhite, buffer, 256);

  // The right arrow at x 312 to 315 is in column 39 (next map), and the left arrow at 292 to 295
  // is in column 36 (previous map).
  DrawLine(312, 232, 315, 235, kYellow, buffer);
  DrawLine(315, 235, 312, 238, kYellow, buffer);
  DrawLine(295, 232, 292, 235, kYellow, buffer);
  DrawLine(292, 235, 295, 238, kYellow, buffer);

  // Eight framed boxes from x 152 to 215, one per creature slot, covering columns 19 to 26.
  DrawLine(152, 232, 215, 232, kIconInside, buffer);
  DrawLine(152, 239, 215, 239, kIconInside, buffer);
  for (int x = 152; x <= 208; x += 8) {
    DrawLine(x, 232, x, 239, kIconInside, buffer);
    DrawLine(x + 7, 232, x + 7, 239, kIconInside, buffer);
  }
  // Slot i is drawn at x 152 + 8i. A picture of 0 leaves the box empty, which is how LoadSlots
  // clears a slot.
  for (int i = 0; i < kCreatureSlots; ++i) {
    const int picture = state.slotPictures[i];
    if (picture == kUnknownCreaturePicture) {
      // An id the editor does not know: marked, so the slot is not taken
      // for empty.
      DrawLine(153 + 8 * i, 233, 158 + 8 * i, 238, kRed, buffer);
      DrawLine(158 + 8 * i, 233, 153 + 8 * i, 238, kRed, buffer);
    } else if (picture != 0) {
      graphics->DrawImageByIndex(152 + 8 * i, 232, picture);
    }
  }

  // Both counts use %03d, so 40 prints as 040. The minimum count at x 224 sits in column 28, which
  // HelpForColumn gives to the minimum help.
  std::snprintf(text, sizeof text, "%03d", state.startingCreatures);
  DrawText(text, 246, 232, kYellow, buffer, 256);
  std::snprintf(text, sizeof text, "%03d", state.minimumCreatures);
  DrawText(text, 224, 232, kYellow, buffer, 256);
}

}  // namespace

void DrawHelpBox(const ToolbarHelp* help, int column, uint16_t* buffer, bool over) {
  if (help == nullptr) return;
  // The panel lets an eighth of what is under it through: drawn over another
  // help box, the one under it is wiped first.
  if (over) FillRect(160 - 123, 212 - 18, 246, 36, 0, buffer);
  // Placed around (160, 212), just above the toolbar, with the shortcut line at y 198 above the
  // title and the hint at y 225 below it.
  DrawPanel(160, 212, 250, 40, kPanelEdge, kPanelFill, buffer);
  if (help->shortcut != nullptr) {
    DrawTextCentred(help->shortcut, 160, 198, kShortcutColour, buffer, 256);
  }
  // The two mirror tools, columns 5 and 7, shift the title one pixel to the right.
  const int titleX = column == 5 || column == 7 ? 161 : 160;
  DrawTextCentredBold(help->title, titleX, 212, kWhite, buffer, 512);
  if (help->hint != nullptr) DrawTextCentred(help->hint, 161, 225, kHintColour, buffer, 256);
}

namespace {

// A two-pixel-wide plus through the middle of the cursor's 8x8 cell, in the grey of the current
// pulse. On the toolbar row it lies over the item under the cursor.
void DrawCursor(const EditorState& state, uint16_t* buffer) {
  const uint16_t colour = Grey(state.cursorPulse);
  const int x = 8 * state.cursorColumn;
  const int y = 8 * state.cursorRow;
  DrawLine(x, y + 3, x + 7, y + 3, colour, buffer);
  DrawLine(x, y + 4, x + 7, y + 4, colour, buffer);
  DrawLine(x + 3, y, x + 3, y + 7, colour, buffer);
  DrawLine(x + 4, y, x + 4, y + 7, colour, buffer);
}

}  // namespace

// Columns 4, 6, 8, 13, 17, 18, 27, 30, 37 and 38, and any column outside 0 to 39, get no help box.
// The ranges follow the item positions drawn by DrawToolbar.
const ToolbarHelp* HelpForColumn(int column) {
  if (column >= 0 && column <= 3) return &kWallHelp;
  if (column == 5) return &kMirrorAcrossHelp;
  if (column == 7) return &kMirrorDownHelp;
  if (column >= 9 && column <= 12) return &kClearHelp;
  if (column >= 14 && column <= 16) return &kUndoHelp;
  if (column >= 19 && column <= 26) return &kCreatureHelp;
  if (column == 28 || column == 29) return &kMinimumHelp;
  if (column == 31 || column == 32) return &kStartingHelp;
  if (column == 33) return &kInsertHelp;
  if (column == 34) return &kDeleteHelp;
  if (column == 35) return &kCopyHelp;
  if (column == 36) return &kPreviousHelp;
  if (column == 39) return &kNextHelp;
  return nullptr;
}

void DrawEditorScreen(EditorState& state, uint16_t* buffer) {
  // The pulse moves one step per call and reverses when the new value reaches 10 or passes 30.
  // From the state's start of 10 with step 1, it climbs to 31 and then falls back to 10. It is
  // updated before any early return, so it keeps running while the picker or menu is open.
  const int p = state.cursorPulse + state.cursorPulseStep;
  if (p <= 10 || p > 30) state.cursorPulseStep = -state.cursorPulseStep;
  state.cursorPulse = p;

  DrawToolbar(state, buffer);
  // The picker hides the help box and the cursor. With the menu open only the toolbar is drawn
  // here, because the menu draws itself.
  if (state.pickerOpen) {
    DrawPicker(state, buffer);
    return;
  }
  if (state.menuOpen) return;
  if (state.cursorRow == kToolbarRow) {
    DrawHelpBox(HelpForColumn(state.cursorColumn), state.cursorColumn, buffer, false);
  }
  DrawCursor(state, buffer);
}
