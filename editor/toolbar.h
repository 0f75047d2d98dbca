// The toolbar's actions on the column under the cursor (row 29): what a
// held A or X does on the wall kinds and the mirrors, and what releasing A
// or X does on the other items.
#pragma once

#include "editor/editor_state.h"

constexpr int kFirstSlotColumn = 19;

// The creature slot under the cursor (it may be out of range).
int SlotUnderCursor(const EditorState& state);

// Held buttons on the wall kinds and the mirrors act on every frame.
void ToolbarHeld(EditorState& state, bool buttonA, bool buttonX);
void ToolbarReleasedA(EditorState& state);
void ToolbarReleasedX(EditorState& state);
