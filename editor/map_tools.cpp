/*
 * Changes the current map's tiles and the editing numbers kept in EditorState. The cursor moves
 * only on the frames that RepeatStep allows, and it can reach rows below the tiles, where painting
 * does nothing. Painting records the new tiles in the undo history itself. The mirrors and
 * ClearTiles only change the tiles, so their callers record afterwards. Tiles are addressed
 * through TileIndex, column by column. Wall kinds run from 1 to kWallKinds, and 0 is a cleared
 * cell.
 */
#include "editor/map_tools.h"

#include <cstring>

#include "editor/auto_repeat.h"

namespace {

constexpr int kWallKinds = 4;
constexpr int kCreatureStep = 10;
constexpr int kMostCreatures = 100;
constexpr int kFewestStartingCreatures = 10;

}  // namespace

bool IsProtectedCell(int column, int row) {
  // The four cells at columns 1 and 38 of rows 1 and 27: (38,27) is one of them, (1,14) is not.
  return (column == 1 || column == 38) && (row == 1 || row == 27);
}

void MoveCursor(const CInput& input, EditorState& state) {
  const bool held = input.up || input.down || input.left || input.right;
  if (!RepeatStep(state.cursorRepeat, held)) return;
  int column = state.cursorColumn;
  int row = state.cursorRow;
  // Opposite directions held together cancel out, and two directions held together move the cursor
  // diagonally.
  if (input.right) ++column;
  if (input.left) --column;
  if (input.up) --row;
  if (input.down) ++row;
  state.cursorColumn = WrapStep(column, kMapColumns);
  state.cursorRow = WrapStep(row, kCursorRows);
}

void PaintCell(const CInput& input, EditorState& state, uint8_t* tiles) {
  PaintCell(state, tiles, input.buttonA != 0, input.buttonX != 0);
}

void PaintCell(EditorState& state, uint8_t* tiles, bool paint, bool clear) {
  const int column = state.cursorColumn;
  const int row = state.cursorRow;
  // Rows from kMapRows up hold no tiles, so the toolbar row never reaches the tile array.
  if (row >= kMapRows || IsProtectedCell(column, row)) return;
  uint8_t& tile = tiles[TileIndex(column, row)];
  if (paint) {
    tile = static_cast<uint8_t>(state.wallKind);
  } else if (clear) {
    tile = 0;
  } else {
    return;
  }
  // Record adds nothing when the tiles match the snapshot in hand, so holding A over a cell that
  // is already painted adds no steps.
  state.undo->Record(tiles);
}

void NextWallKind(EditorState& state) {
  // Cycles 1 to 4 and round: 4 gives 1 and 2 gives 3, while an out-of-range 0 gives 1.
  state.wallKind = state.wallKind >= kWallKinds ? 1 : state.wallKind + 1;
}

void PreviousWallKind(EditorState& state) {
  state.wallKind = state.wallKind <= 1 ? kWallKinds : state.wallKind - 1;
}

// A column is kMapRows consecutive bytes, so the left-right mirrors copy
// whole columns.
void MirrorLeftToRight(uint8_t* tiles) {
  for (int c = 0; c < kMapColumns / 2; ++c) {
    std::memcpy(tiles + TileIndex(kMapColumns - 1 - c, 0), tiles + TileIndex(c, 0), kMapRows);
  }
}

void MirrorRightToLeft(uint8_t* tiles) {
  for (int c = kMapColumns / 2; c < kMapColumns; ++c) {
    std::memcpy(tiles + TileIndex(kMapColumns - 1 - c, 0), tiles + TileIndex(c, 0), kMapRows);
  }
}

// Row 14 is the axis: it lies on both halves and keeps its tiles.
void MirrorTopToBottom(uint8_t* tiles) {
  for (int r = 0; r <= kMapRows / 2; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      tiles[TileIndex(c, kMapRows - 1 - r)] = tiles[TileIndex(c, r)];
    }
  }
}

void MirrorBottomToTop(uint8_t* tiles) {
  // Starting one row past the axis leaves the axis row out of the sources.
  for (int r = kMapRows / 2 + 1; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      tiles[TileIndex(c, kMapRows - 1 - r)] = tiles[TileIndex(c, r)];
    }
  }
}

void ClearTiles(uint8_t* tiles) {
  std::memset(tiles, 0, kMapTiles);
}

void RaiseMinimumCreatures(EditorState& state) {
  // Steps of ten capped at kMostCreatures: 95 becomes 105, then 100.
  state.minimumCreatures += kCreatureStep;
  if (state.minimumCreatures > kMostCreatures) state.minimumCreatures = kMostCreatures;
}

void LowerMinimumCreatures(EditorState& state) {
  state.minimumCreatures -= kCreatureStep;
  if (state.minimumCreatures < 0) state.minimumCreatures = 0;
}

void RaiseStartingCreatures(EditorState& state) {
  state.startingCreatures += kCreatureStep;
  if (state.startingCreatures > kMostCreatures) state.startingCreatures = kMostCreatures;
}

void LowerStartingCreatures(EditorState& state) {
  state.startingCreatures -= kCreatureStep;
  // Starting creatures never drop below ten: 15 gives 5, which is raised back to 10.
  if (state.startingCreatures < kFewestStartingCreatures) {
    state.startingCreatures = kFewestStartingCreatures;
  }
}

void EmptySlot(EditorState& state, int slot) {
  // A slot number outside the slots, as SlotUnderCursor can give, is ignored.
  if (slot < 0 || slot >= kCreatureSlots) return;
  state.slotIds[slot] = kEmptySlot;
  state.slotPictures[slot] = 0;
}
