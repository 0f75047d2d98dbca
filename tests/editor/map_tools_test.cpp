// The editing tools: the cursor's repeat and wrap, painting around the
// protected cells, mirrors, the wall kind and the creature numbers.
#include "editor/map_tools.h"

#include <cstdlib>
#include <vector>

#include "editor_fixture.h"

namespace {

using MapToolsTest = EditorTest;

TEST_F(MapToolsTest, CursorStepsAtOnceThenEverySixthFrameAndWraps) {
  AddMaps(1);
  // A held stick steps on frames 1, 7 and 13: at once, then every sixth frame. Thirteen frames
  // therefore give 3 steps.
  for (int frame = 0; frame < 13; ++frame) Frame({kStickRight});
  EXPECT_EQ(3, state.cursorColumn);  // frames 1, 7 and 13
  // A frame with nothing held ends the push, so the next push steps at once.
  Frame();
  Frame({kStickRight});
  EXPECT_EQ(4, state.cursorColumn);  // a new push steps at once

  struct Case {
    int column, row, bit, wantColumn, wantRow;
  };
  // Each case starts from a released frame, then holds one bit for one frame. On the 40-by-30
  // grid, column 39 wraps to 0 and row 29 wraps to 0. The diagonal bit alone leaves the cursor
  // where it was.
  const Case cases[] = {
      {39, 5, kStickRight, 0, 5}, {0, 5, kStickLeft, 39, 5},     {3, 29, kStickDown, 3, 0},
      {3, 0, kStickUp, 3, 29},    {3, 3, kStickDownRight, 3, 3},  // the diagonal contacts are not
                                                                  // read
  };
  for (const Case& c : cases) {
    state.cursorColumn = c.column;
    state.cursorRow = c.row;
    Frame();
    Frame({c.bit});
    EXPECT_EQ(c.wantColumn, state.cursorColumn) << c.column << "," << c.row;
    EXPECT_EQ(c.wantRow, state.cursorRow) << c.column << "," << c.row;
  }
  state.cursorColumn = 10;
  state.cursorRow = 10;
  Frame();
  // Up and left held together move both axes in the same step, from (10,10) to (9,9).
  Frame({kStickUp, kStickLeft});
  EXPECT_EQ(9, state.cursorColumn);
  EXPECT_EQ(9, state.cursorRow);
}

TEST_F(MapToolsTest, PaintingWithAAndXAndTheProtectedCells) {
  AddMaps(1);
  uint8_t* tiles = state.CurrentMap()->tiles;
  state.wallKind = 3;
  state.cursorColumn = 5;
  state.cursorRow = 6;
  Frame({kButtonA, kButtonX});  // A wins
  EXPECT_EQ(3, tiles[TileIndex(5, 6)]);
  EXPECT_EQ(1, state.undo->Current());
  // Painting the kind that is already there records no step, so Current stays at 1.
  Frame({kButtonA});  // the same kind again: no new step
  EXPECT_EQ(1, state.undo->Current());

  // Dragging paints every cell the cursor passes, one step each.
  for (int frame = 0; frame < 13; ++frame) Frame({kButtonA, kStickRight});
  // Held right for 13 frames, the cursor passes columns 6, 7 and 8, painting each and recording
  // one step each, so Current goes from 1 to 4.
  for (int c = 6; c <= 8; ++c) EXPECT_EQ(3, tiles[TileIndex(c, 6)]) << c;
  EXPECT_EQ(4, state.undo->Current());
  Frame({kButtonX});
  EXPECT_EQ(0, tiles[TileIndex(8, 6)]);

  // (1,1), (38,1), (1,27) and (38,27) are protected. A leaves them 0 and records nothing, so
  // Current ends at 5, the fifth step being X's clear of (8,6).
  for (auto [c, r] : {std::pair{1, 1}, {38, 1}, {1, 27}, {38, 27}}) {
    state.cursorColumn = c;
    state.cursorRow = r;
    Frame({kButtonA});
    EXPECT_EQ(0, tiles[TileIndex(c, r)]) << c << "," << r;
  }
  EXPECT_EQ(5, state.undo->Current());
}

TEST_F(MapToolsTest, MirrorsCopyOneHalfOntoTheOther) {
  std::vector<uint8_t> original(kMapTiles);
  // A fixed seed gives every run the same random tiles of kinds 0 to 4.
  std::srand(7);
  for (uint8_t& tile : original) tile = static_cast<uint8_t>(std::rand() % 5);
  struct Case {
    const char* name;
    void (*mirror)(uint8_t*);
    bool (*copied)(int c, int r);  // whether (c, r) takes its mirror image
    int (*sourceIndex)(int c, int r);
  };
  // Left to right, columns 20 to 39 take column 39 − c; for example, column 25 takes column 14.
  // Top to bottom, a row takes row 28 − r, so row 14 is the middle row and stays, and row 20 takes
  // row 8.
  const Case cases[] = {
      {"left to right", MirrorLeftToRight, [](int c, int) { return c >= 20; },
       [](int c, int r) { return TileIndex(39 - c, r); }},
      {"right to left", MirrorRightToLeft, [](int c, int) { return c <= 19; },
       [](int c, int r) { return TileIndex(39 - c, r); }},
      {"top to bottom", MirrorTopToBottom, [](int, int r) { return r >= 15; },
       [](int c, int r) { return TileIndex(c, 28 - r); }},
      {"bottom to top", MirrorBottomToTop, [](int, int r) { return r <= 13; },
       [](int c, int r) { return TileIndex(c, 28 - r); }},
  };
  for (const Case& k : cases) {
    std::vector<uint8_t> tiles = original;
    k.mirror(tiles.data());
    for (int c = 0; c < kMapColumns; ++c) {
      for (int r = 0; r < kMapRows; ++r) {
        const uint8_t want =
            k.copied(c, r) ? original[k.sourceIndex(c, r)] : original[TileIndex(c, r)];
        ASSERT_EQ(want, tiles[TileIndex(c, r)]) << k.name << " at " << c << "," << r;
      }
    }
  }
}

TEST_F(MapToolsTest, MirrorsKeepTheProtectedCellsFloor) {
  AddMaps(1);
  uint8_t* tiles = state.CurrentMap()->tiles;
  for (void (*mirror)(uint8_t*) :
       {MirrorLeftToRight, MirrorRightToLeft, MirrorTopToBottom, MirrorBottomToTop}) {
    for (int c = 0; c < kMapColumns; ++c) {
      // Protected cells start as floor and every other cell as kind 2. Each mirror must leave the
      // protected cells at 0.
      for (int r = 0; r < kMapRows; ++r) tiles[TileIndex(c, r)] = IsProtectedCell(c, r) ? 0 : 2;
    }
    mirror(tiles);
    for (auto [c, r] : {std::pair{1, 1}, {38, 1}, {1, 27}, {38, 27}}) {
      EXPECT_EQ(0, tiles[TileIndex(c, r)]) << c << "," << r;
    }
  }
}

TEST_F(MapToolsTest, WallKindAndCreatureNumbersStayInRange) {
  AddMaps(1);
  state.wallKind = 4;
  // The wall kind wraps within 1 to 4: up from 4 gives 1, and down from 1 gives 4.
  Click(kButtonVolUp);
  EXPECT_EQ(1, state.wallKind);
  Click(kButtonVolDown);
  EXPECT_EQ(4, state.wallKind);

  struct Case {
    bool starting;
    int column, bit, from, want;
  };
  // Columns 31 and 32 change the starting number, and columns 28 and 29 the minimum. X lowers by
  // 10, so a minimum of 35 becomes 25. A raises the value, to at most 100. Starting stops at 10 at
  // the bottom, so 5 becomes 10; the minimum stops at 0.
  const Case cases[] = {
      {true, 31, kButtonX, 10, 10},  {true, 32, kButtonX, 20, 10},
      {true, 31, kButtonA, 95, 100}, {true, 31, kButtonX, 5, 10},
      {false, 28, kButtonX, 0, 0},   {false, 29, kButtonA, 100, 100},
      {false, 28, kButtonX, 35, 25}, {false, 29, kButtonA, 95, 100},
  };
  state.cursorRow = kToolbarRow;
  for (const Case& c : cases) {
    int& value = c.starting ? state.startingCreatures : state.minimumCreatures;
    value = c.from;
    state.cursorColumn = c.column;
    Click(c.bit);
    EXPECT_EQ(c.want, value) << (c.starting ? "starting " : "minimum ") << c.from;
  }
}

TEST_F(MapToolsTest, ToolbarClearUndoRedoAndMirrorsRecordSteps) {
  AddMaps(2, 1);  // every tile of map 1 is a wall of kind 1
  uint8_t* tiles = state.CurrentMap()->tiles;
  state.cursorRow = kToolbarRow;
  state.cursorColumn = 10;
  // Toolbar column 10 with A clears all of map 1's walls to floor.
  Click(kButtonA);
  EXPECT_EQ(std::vector<uint8_t>(kMapTiles, 0), std::vector<uint8_t>(tiles, tiles + kMapTiles));
  state.cursorColumn = 15;
  // On column 15, A undoes and X redoes. Y and B then do the same from any column.
  Click(kButtonA);  // undo
  EXPECT_EQ(1, tiles[0]);
  Click(kButtonX);  // redo
  EXPECT_EQ(0, tiles[0]);
  Click(kButtonY);  // the shortcuts do the same anywhere
  EXPECT_EQ(1, tiles[0]);
  Click(kButtonB);
  EXPECT_EQ(0, tiles[0]);

  tiles[TileIndex(2, 3)] = 4;
  state.undo->Record(tiles);
  state.cursorColumn = 5;
  // Column 5 held for five frames mirrors only once. (2,3) copies to (37,3), since 39 − 2 = 37,
  // and the steps go from 2 to 3.
  for (int frame = 0; frame < 5; ++frame) Frame({kButtonA});  // held: once is a step
  EXPECT_EQ(4, tiles[TileIndex(37, 3)]);
  EXPECT_EQ(3, state.undo->Current());
  state.cursorColumn = 7;
  // Column 7 mirrors rows: (37,3) copies to (37,25), since 28 − 3 = 25, adding step 4.
  Frame({kButtonA});
  EXPECT_EQ(4, tiles[TileIndex(37, 25)]);
  EXPECT_EQ(4, state.undo->Current());
}

}  // namespace
