// The creature picker: the sixteen creatures in a 4 x 4 grid, opened on one
// of the toolbar's creature slots.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"
#include "platform/input.h"

constexpr int kPickerSize = 4;
// Creature ids by row, then column.
extern const int kPickerGrid[kPickerSize][kPickerSize];

// Opens the picker with the slot's creature highlighted (top-left when the
// slot is empty or holds an id the grid does not offer).
void OpenPicker(EditorState& state, int slot);
// Puts the highlighted creature into the slot and closes the picker.
void ChoosePickedCreature(EditorState& state, int slot);
void ClosePicker(EditorState& state);
void MovePickerHighlight(const CInput& input, EditorState& state);
void DrawPicker(EditorState& state, uint16_t* buffer);
