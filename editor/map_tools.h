// The tools that change the current map: the cursor, painting and clearing
// walls, the wall kind, mirrors, clearing the map, the creature slots and the
// two creature numbers.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"
#include "platform/input.h"

// The start cell of the player and its mirror images stay floor.
bool IsProtectedCell(int column, int row);

void MoveCursor(const CInput& input, EditorState& state);
// A paints the wall kind, X clears; A wins when both are held.
void PaintCell(const CInput& input, EditorState& state, uint8_t* tiles);
// The same with the two buttons given as flags.
void PaintCell(EditorState& state, uint8_t* tiles, bool paint, bool clear);

void NextWallKind(EditorState& state);
void PreviousWallKind(EditorState& state);

void MirrorLeftToRight(uint8_t* tiles);
void MirrorRightToLeft(uint8_t* tiles);
void MirrorTopToBottom(uint8_t* tiles);
void MirrorBottomToTop(uint8_t* tiles);
void ClearTiles(uint8_t* tiles);

void RaiseMinimumCreatures(EditorState& state);
void LowerMinimumCreatures(EditorState& state);
void RaiseStartingCreatures(EditorState& state);
void LowerStartingCreatures(EditorState& state);

void EmptySlot(EditorState& state, int slot);
