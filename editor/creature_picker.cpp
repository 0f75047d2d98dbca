/*
 * Runs the creature picker on EditorState. OpenPicker puts the highlight on the slot's creature
 * and sets pickerOpen. Each frame, MovePickerHighlight steps the highlight with auto-repeat and
 * wrap-around, and DrawPicker draws the grid and a pulsing frame. ChoosePickedCreature or
 * ClosePicker ends it. PickerKind's scan of the creature-kind table maps cells to ids, so the
 * table's pickerCell values alone decide the layout.
 */
#include "editor/creature_picker.h"

#include "editor/auto_repeat.h"
#include "editor/creature_pictures.h"
#include "game/monsters/creature_kinds.h"
#include "platform/draw.h"
#include "platform/graphics.h"

// Cells are numbered row by row, so row 2, column 1 is cell 9; the first kind claiming that cell
// wins.
int PickerKind(int row, int column) {
  for (int i = 0; i < kCreatureKindCount; ++i) {
    if (kCreatureKinds[i].pickerCell == row * kPickerSize + column) return kCreatureKinds[i].id;
  }
  return kEmptySlot;
}

namespace {

constexpr uint16_t kGridBackground = 0x738E;

// Puts p into all three colour fields, so p from 0 to 31 gives black through white.
uint16_t Grey(int p) {
  return static_cast<uint16_t>((p << 11) | (p << 6) | p);
}

}  // namespace

void OpenPicker(EditorState& state, int slot) {
  state.pickerColumn = 0;
  state.pickerRow = 0;
  const int id = slot >= 0 && slot < kCreatureSlots ? state.slotIds[slot] : kEmptySlot;
  if (id != kEmptySlot) {
    // Scans every cell, so if an id sits in several cells the last in row order wins.
    for (int r = 0; r < kPickerSize; ++r) {
      for (int c = 0; c < kPickerSize; ++c) {
        if (PickerKind(r, c) == id) {
          state.pickerColumn = c;
          state.pickerRow = r;
        }
      }
    }
  }
  state.pickerOpen = true;
}

void ChoosePickedCreature(EditorState& state, int slot) {
  // An out-of-range slot changes nothing but still closes the picker; an empty cell stores
  // kEmptySlot.
  if (slot >= 0 && slot < kCreatureSlots) {
    const int id = PickerKind(state.pickerRow, state.pickerColumn);
    state.slotIds[slot] = id;
    state.slotPictures[slot] = CreaturePicture(id);
  }
  state.pickerOpen = false;
}

void ClosePicker(EditorState& state) {
  state.pickerOpen = false;
}

void MovePickerHighlight(const CInput& input, EditorState& state) {
  const bool held = input.up || input.down || input.left || input.right;
  if (!RepeatStep(state.pickerRepeat, held)) return;
  int column = state.pickerColumn;
  int row = state.pickerRow;
  // Opposite directions cancel, and two held together move diagonally.
  if (input.right) ++column;
  if (input.left) --column;
  if (input.up) --row;
  if (input.down) ++row;
  state.pickerColumn = WrapStep(column, kPickerSize);
  state.pickerRow = WrapStep(row, kPickerSize);
}

void DrawPicker(EditorState& state, uint16_t* buffer) {
  const int p = state.pickerPulse + state.pickerPulseStep;
  // The step flips after the value past a bound is stored, so the pulse runs from 10 to 31: 11
  // with step -1 gives 10, then 11.
  if (p <= 10 || p > 30) state.pickerPulseStep = -state.pickerPulseStep;
  state.pickerPulse = p;

  DrawPanel(168, 182, 150, 21, kPanelEdge, kPanelFill, buffer);
  DrawTextCentred("A TO SELECT", 168, 178, kWhite, buffer, 256);
  DrawTextCentred("X TO CANCEL", 168, 186, kWhite, buffer, 256);
  FillRect(150, 193, 39, 39, kGridBackground, buffer);
  CGraphics* graphics = CGraphics::Instance();
  for (int c = 0; c < kPickerSize; ++c) {
    for (int r = 0; r < kPickerSize; ++r) {
      graphics->DrawImageByIndex(152 + 9 * c, 195 + 9 * r, CreaturePicture(PickerKind(r, c)));
    }
  }
  // Behind the menu the highlight is hidden: it cannot move there.
  if (!state.menuOpen) {
    // A 9 x 9 frame one pixel up and left of the 9-pixel-spaced pictures.
    DrawRect(151 + 9 * state.pickerColumn, 194 + 9 * state.pickerRow, 9, 9, Grey(state.pickerPulse),
             buffer);
  }
}
