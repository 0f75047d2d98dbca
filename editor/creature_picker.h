// The creature picker: the creatures a map can hold in a 4 x 4 grid, opened on
// one of the toolbar's creature slots.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"
#include "platform/input.h"

constexpr int kPickerSize = 4;
// The creature id in a cell of the grid (the kind whose picker cell it is in
// the creature-kind table), or kEmptySlot for a cell no kind takes.
int PickerKind(int row, int column);

// Opens the picker with the slot's creature highlighted (top-left when the
// slot is empty or holds an id the grid does not offer).
void OpenPicker(EditorState& state, int slot);
// Puts the highlighted creature into the slot and closes the picker.
void ChoosePickedCreature(EditorState& state, int slot);
void ClosePicker(EditorState& state);
void MovePickerHighlight(const CInput& input, EditorState& state);
void DrawPicker(EditorState& state, uint16_t* buffer);
