// The undo history: steps only for real changes, 999 steps back at most, and
// no redo after a new change.
#include "editor/undo_history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Tiles after step `n` of a run of changes: tile 0 counts the steps.
std::vector<uint8_t> StepTiles(int n) {
  std::vector<uint8_t> tiles(kMapTiles, 0);
  tiles[0] = static_cast<uint8_t>(n % 5);
  tiles[1] = static_cast<uint8_t>(n / 5 % 5);
  tiles[2] = static_cast<uint8_t>(n / 25 % 5);
  tiles[3] = static_cast<uint8_t>(n / 125 % 5);
  tiles[4] = static_cast<uint8_t>(n / 625 % 5);
  return tiles;
}

class UndoHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    history.Reset();
    tiles = StepTiles(0);
    history.StoreCurrent(tiles.data());
  }
  void Step(int n) {
    tiles = StepTiles(n);
    history.Record(tiles.data());
  }

  UndoHistory history;
  std::vector<uint8_t> tiles;
};

TEST_F(UndoHistoryTest, UnchangedTilesAddNoStep) {
  history.Record(tiles.data());
  EXPECT_EQ(0, history.Current());
  Step(1);
  history.Record(tiles.data());
  EXPECT_EQ(1, history.Current());
  EXPECT_EQ(1, history.Top());
}

TEST_F(UndoHistoryTest, AThousandStepsKeepOnlyTheLast999Undos) {
  for (int n = 1; n <= 1000; ++n) Step(n);
  EXPECT_EQ(999, history.Current());
  for (int i = 0; i < 999; ++i) history.Undo(tiles.data());
  EXPECT_EQ(StepTiles(1), tiles);  // the state before the first step is gone
  history.Undo(tiles.data());
  EXPECT_EQ(StepTiles(1), tiles);
  for (int i = 0; i < 1200; ++i) history.Redo(tiles.data());
  EXPECT_EQ(StepTiles(1000), tiles);
  EXPECT_EQ(999, history.Current());
}

TEST_F(UndoHistoryTest, AChangeAfterUndoEndsRedo) {
  Step(1);
  Step(2);
  history.Undo(tiles.data());
  EXPECT_EQ(StepTiles(1), tiles);
  Step(7);
  history.Redo(tiles.data());
  EXPECT_EQ(StepTiles(7), tiles);
  EXPECT_EQ(2, history.Top());
  history.Undo(tiles.data());
  history.Undo(tiles.data());
  history.Undo(tiles.data());
  EXPECT_EQ(StepTiles(0), tiles);
}

}  // namespace
