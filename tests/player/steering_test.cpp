// The stick's primary and secondary directions, wall handling and the
// corner assist.
#include <sstream>
#include <string>
#include <utility>

#include "support/arena_fixture.h"

namespace {

// These values serve as both facing and dir. CanMove treats anything outside 0 to 3 as blocked.
constexpr uint32_t kLeft = 0, kUp = 1, kRight = 2, kDown = 3;

// A diagonal is its own switch, separate from closing its two straight neighbours together.
struct Stick {
  bool up = false, down = false, left = false, right = false;
  bool upLeft = false, upRight = false, downLeft = false, downRight = false;
};

// The stick with the switches named closed, e.g. "up upRight".
Stick Switches(const std::string& names) {
  const std::pair<const char*, bool Stick::*> lines[] = {{"up", &Stick::up},
                                                         {"down", &Stick::down},
                                                         {"left", &Stick::left},
                                                         {"right", &Stick::right},
                                                         {"upLeft", &Stick::upLeft},
                                                         {"upRight", &Stick::upRight},
                                                         {"downLeft", &Stick::downLeft},
                                                         {"downRight", &Stick::downRight}};
  Stick stick;
  std::istringstream in(names);
  // Names are split on whitespace. An empty string leaves every switch open, and an unknown name
  // fails the test while the other names are still set.
  for (std::string name; in >> name;) {
    bool known = false;
    for (const auto& [lineName, line] : lines) {
      if (name != lineName) continue;
      stick.*line = true;
      known = true;
    }
    if (!known) ADD_FAILURE() << "no switch " << name;
  }
  return stick;
}

void Steer(CPlayer* player, const Stick& s) {
  player->Steer(s.up, s.down, s.left, s.right, s.upLeft, s.upRight, s.downLeft, s.downRight);
}

struct DirectionCase {
  const char* name;
  Stick stick;
  uint32_t facing;
  uint32_t expectedDir;
  int dx, dy;  // expected movement in 1/8 pixel
};

class SteeringTest : public ArenaTest {};

TEST_F(SteeringTest, OpenFloorPicksDirectionFromSwitchesAndFacing) {
  // Down beats up and right beats left. A lone diagonal takes its other direction when the ship
  // faces one of its two, and otherwise a default (right for upRight, down for downRight). Two
  // straights act as their diagonal, and a straight inside a held diagonal stays primary. Each
  // step moves 3 units, i.e. 3/8 pixel.
  const DirectionCase cases[] = {
      {"no input stands", Switches(""), kRight, kRight, 0, 0},
      {"single straight", Switches("up"), kRight, kUp, 0, -3},
      {"down overrides up", Switches("up down"), kLeft, kDown, 0, 3},
      {"right overrides left", Switches("left right"), kUp, kRight, 3, 0},
      {"diagonal turns away from horizontal facing", Switches("upRight"), kRight, kUp, 0, -3},
      {"diagonal turns away from vertical facing", Switches("upRight"), kUp, kRight, 3, 0},
      {"diagonal default", Switches("upRight"), kLeft, kRight, 3, 0},
      {"two straights make the diagonal", Switches("up right"), kDown, kRight, 3, 0},
      {"up and left facing up", Switches("up left"), kUp, kLeft, -3, 0},
      {"up and left facing elsewhere", Switches("up left"), kRight, kUp, 0, -3},
      // the switch does not count twice
      {"up and left with its switch", Switches("up left upLeft"), kUp, kLeft, -3, 0},
      {"down-left facing down", Switches("downLeft"), kDown, kLeft, -3, 0},
      {"down-right default", Switches("downRight"), kLeft, kDown, 0, 3},
      {"diagonal keeps the straight primary", Switches("up upRight"), kLeft, kUp, 0, -3},
      {"diagonal replaces an unrelated primary", Switches("right upLeft"), kDown, kUp, 0, -3},
  };
  for (const DirectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPlayer* player = PutPlayer(10 * 64, 10 * 64, c.facing);
    Steer(player, c.stick);
    EXPECT_EQ(player->dir, c.expectedDir);
    EXPECT_EQ(player->x, 10 * 64 + c.dx);
    EXPECT_EQ(player->y, 10 * 64 + c.dy);
  }
}

TEST_F(SteeringTest, BlockedPrimaryFallsBackToSecondary) {
  Wall(10, 9);
  CPlayer* player = PutPlayer(10 * 64, 10 * 64, kRight);
  const Stick s = Switches("upRight");  // facing right: up first, right second
  Steer(player, s);
  // Up is walled off at column 10, row 9, so the step takes the secondary and moves right 3.
  EXPECT_EQ(player->dir, kRight);
  EXPECT_EQ(player->x, 10 * 64 + 3);
}

TEST_F(SteeringTest, BlockedSideKeepsGoingAlongTheCorridor) {
  WallRow(9);
  WallRow(11);
  CPlayer* player = PutPlayer(10 * 64, 10 * 64, kRight);
  const Stick s = Switches("up");
  // Walls in rows 9 and 11 block up, so each of the five steps carries on along the facing: 5 × 3
  // = 15 units right.
  for (int i = 0; i < 5; ++i) Steer(player, s);
  EXPECT_EQ(player->dir, kRight);
  EXPECT_EQ(player->x, 10 * 64 + 15);
  EXPECT_EQ(player->y, 10 * 64);
}

TEST_F(SteeringTest, ReverseAgainstAWallDoesNotKeepGoing) {
  Wall(9, 10);
  CPlayer* player = PutPlayer(10 * 64, 10 * 64, kRight);
  const Stick s = Switches("left");
  Steer(player, s);
  // Pressing into a wall behind a ship that faces away neither moves nor turns it. Carrying on
  // applies only to a blocked side.
  EXPECT_EQ(player->x, 10 * 64);
  EXPECT_EQ(player->y, 10 * 64);
  EXPECT_EQ(player->dir, kRight);
}

TEST_F(SteeringTest, CornerAssistSlidesToTheOpening) {
  // Between columns 10 and 11 under a wall row open only above column 10.
  WallRow(9);
  // Cells are indexed column * 29 + row, so this opens column 10 of row 9.
  levels->cells[10 * 29 + 9] = 0;
  // x 664 is pixel 83, three pixels into column 10, so the ship straddles columns 10 and 11 and
  // cannot go straight up.
  const int32_t startX = 10 * 64 + 3 * 8;
  CPlayer* player = PutPlayer(startX, 10 * 64, kUp);
  const Stick s = Switches("up");

  // The first step only turns the ship left toward the opening, without moving it.
  Steer(player, s);
  EXPECT_EQ(player->dir, kLeft);
  EXPECT_EQ(player->x, startX);

  int ticks = 0;
  // (x >> 3) & 7 is the pixel within the column. Sliding 3 units a step reaches pixel 80 at x 646,
  // where the leftover sub-pixel bits do not count.
  while (((player->x >> 3) & 7) != 0 && ticks < 100) {
    Steer(player, s);
    EXPECT_EQ(player->dir, kLeft);
    EXPECT_EQ(player->y, 10 * 64);
    ++ticks;
  }
  EXPECT_EQ(ticks, 6);  // from x 664 (pixel 83) to 646 (pixel 80)
  // Once aligned, the next step goes up through the gap.
  Steer(player, s);
  EXPECT_EQ(player->dir, kUp);
  EXPECT_EQ(player->y, 10 * 64 - 3);
}

TEST_F(SteeringTest, CornerAssistTurnsTowardTheFreeRowAhead) {
  // Straddling rows 10 and 11 facing right; only row 11 is open ahead.
  Wall(11, 10);
  // y 656 is pixel 82, straddling rows 10 and 11. The wall at column 11, row 10 blocks the way
  // right, so the step turns down toward row 11 in place.
  CPlayer* player = PutPlayer(10 * 64, 10 * 64 + 16, kRight);
  const Stick s = Switches("right");
  Steer(player, s);
  EXPECT_EQ(player->dir, kDown);
  EXPECT_EQ(player->x, 10 * 64);
}

TEST_F(SteeringTest, CanMoveLooksAtEveryCellTheShipWouldEnter) {
  Wall(11, 11);
  CPlayer* player = PutPlayer(10 * 64, 10 * 64, kRight);
  EXPECT_TRUE(player->CanMove(kRight));
  player->y = 10 * 64 + 8;  // straddles rows 10 and 11
  EXPECT_FALSE(player->CanMove(kRight));
  player->y = 10 * 64 + 7;  // the sub-pixel bits do not count
  EXPECT_TRUE(player->CanMove(kRight));
  player->x = 11 * 64 + 8;  // between columns: always free to go on
  EXPECT_TRUE(player->CanMove(kLeft));
  EXPECT_FALSE(player->CanMove(-1));
  EXPECT_FALSE(player->CanMove(4));
}

TEST_F(SteeringTest, WrapsAroundTheArenaEdge) {
  // x 2559 is the last unit of pixel 319. Two steps reach 2565, which wraps by 2560 (40 columns of
  // 64) to 5.
  CPlayer* player = PutPlayer(2559, 10 * 64, kRight);
  const Stick s = Switches("right");
  Steer(player, s);
  Steer(player, s);
  EXPECT_EQ(player->x, 5);  // pixel 320 is pixel 0: no ship rests past column 39
  Steer(player, s);
  EXPECT_EQ(player->x, 8);
}

}  // namespace
