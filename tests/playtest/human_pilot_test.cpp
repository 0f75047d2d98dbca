// The player with human limits, handed made-up views of a walled field: a
// ship standing on a cell facing right, and a soldier in line with it.
#include "tools/playtest/human_pilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/world/kinds.h"
#include "game/world/random.h"
#include "platform/input.h"

namespace {

constexpr int kCell = 64;  // arena units in a cell

ShipState ShipAt(int column, int row) {
  return {column * kCell, row * kCell, 2};  // facing right
}

WorldView Field() {
  WorldView view;
  for (int c = 0; c < kMapColumns; ++c) {
    for (int r = 0; r < kMapRows; ++r) {
      view.wall[c * kMapRows + r] = c == 0 || r == 0 || c == kMapColumns - 1 || r == kMapRows - 1;
    }
  }
  return view;
}

WorldView FieldWithSoldier(int column, int row) {
  WorldView view = Field();
  SeenObject soldier;
  soldier.kind = kKindSoldier;
  soldier.x = column * kCell;
  soldier.y = row * kCell;
  soldier.dir = 0;
  view.objects.push_back(soldier);
  return view;
}

bool Fires(const std::vector<int>& buttons) {
  return std::find(buttons.begin(), buttons.end(), kButtonA) != buttons.end();
}

HumanLimits NoSlips(int delayMs, int decisionsPerSecond) {
  HumanLimits limits;
  limits.delayMs = delayMs;
  limits.decisionsPerSecond = decisionsPerSecond;
  limits.missPercent = limits.latePercent = limits.hesitatePercent = 0;
  return limits;
}

// The first poll at which the pilot fires, when a soldier comes into line at
// poll `appears` and leaves it at poll `leaves`; and the first poll after
// that at which it no longer fires.
struct Firing {
  int first = -1;
  int stops = -1;
};
Firing FiringFor(CHumanPilot* pilot, int appears, int leaves, int polls) {
  Firing firing;
  for (int poll = 0; poll < polls; ++poll) {
    const bool seen = poll >= appears && poll < leaves;
    const std::vector<int> buttons =
        pilot->Act(ShipAt(5, 5), seen ? FieldWithSoldier(10, 5) : Field());
    if (Fires(buttons) && firing.first < 0) firing.first = poll;
    if (!Fires(buttons) && firing.first >= 0 && firing.stops < 0) firing.stops = poll;
  }
  return firing;
}

TEST(HumanPilot, ActsOnAViewAsOldAsItsDelay) {
  // Deciding at every poll, so that only the delay separates seeing and acting.
  for (int delayMs : {0, 100, 200, 350}) {
    CHumanPilot pilot(7, NoSlips(delayMs, 1000));
    const int delay = pilot.DelayPolls();
    EXPECT_EQ(delay, (delayMs * 2 + 6) / 13) << delayMs;
    const Firing firing = FiringFor(&pilot, 20, 120, 240);
    EXPECT_EQ(firing.first, 20 + delay) << delayMs;
    EXPECT_EQ(firing.stops, 120 + delay) << delayMs;
  }
}

TEST(HumanPilot, ChangesItsButtonsOnlyAtItsDecisionRate) {
  for (int rate : {4, 8, 12}) {
    CHumanPilot pilot(3, NoSlips(0, rate));
    // Two seconds of polls, the soldier flickering in and out of line at
    // every poll: a pilot deciding at every poll would change its buttons
    // every time.
    const int polls = 2 * 2000 / kHalfMsPerPoll;
    std::vector<int> last;
    std::vector<int> changes;
    for (int poll = 0; poll < polls; ++poll) {
      const std::vector<int> buttons =
          pilot.Act(ShipAt(5, 5), poll % 2 == 0 ? FieldWithSoldier(10, 5) : Field());
      if (poll > 0 && buttons != last) changes.push_back(poll);
      last = buttons;
    }
    EXPECT_EQ(pilot.Decisions(), 2 * rate) << rate;
    EXPECT_LE(static_cast<int>(changes.size()), 2 * rate) << rate;
    EXPECT_GE(static_cast<int>(changes.size()), rate) << rate;
    const int gap = 2000 / rate / kHalfMsPerPoll;  // whole polls between decisions
    for (std::size_t i = 1; i < changes.size(); ++i) {
      EXPECT_GE(changes[i] - changes[i - 1], gap) << rate;
    }
  }
}

// A soldier that wanders along row 5 and 6, in and out of line.
std::vector<std::vector<int>> PlayWanderingSoldier(uint32_t seed, int polls) {
  CHumanPilot pilot(seed);
  std::vector<std::vector<int>> all;
  for (int poll = 0; poll < polls; ++poll) {
    const int column = 8 + (poll / 25) % 20;
    const int row = 5 + (poll / 60) % 2;
    all.push_back(pilot.Act(ShipAt(5, 5), FieldWithSoldier(column, row)));
  }
  return all;
}

TEST(HumanPilot, IsRepeatableAndLeavesTheGamesDrawsAlone) {
  SeedRand(1234);
  const CRandom::State before = CRandom::Instance()->Save();
  const std::vector<std::vector<int>> first = PlayWanderingSoldier(5, 3000);
  const CRandom::State after = CRandom::Instance()->Save();
  EXPECT_EQ(std::memcmp(before.words, after.words, sizeof before.words), 0);
  EXPECT_EQ(before.front, after.front);
  EXPECT_EQ(first, PlayWanderingSoldier(5, 3000));
  // Another seed slips at other moments.
  EXPECT_NE(first, PlayWanderingSoldier(6, 3000));
}

TEST(HumanPilot, Slips) {
  // Deciding every poll with no delay; the soldier in line from the start.
  struct Case {
    const char* what;
    int miss, late, hesitate;
    int firstShot;  // poll of the first press of A; -1: none in 20 polls
  } cases[] = {
      {"no slip: fires at once, already facing", 0, 0, 0, 0},
      {"late: the shot waits for the next decision", 0, 100, 0, 1},
      {"hesitation: nothing is ever pressed", 0, 0, 100, -1},
  };
  for (const Case& c : cases) {
    HumanLimits limits = NoSlips(0, 1000);
    limits.missPercent = c.miss;
    limits.latePercent = c.late;
    limits.hesitatePercent = c.hesitate;
    CHumanPilot pilot(11, limits);
    int firstShot = -1;
    std::vector<int> shot;
    for (int poll = 0; poll < 20 && firstShot < 0; ++poll) {
      const std::vector<int> buttons = pilot.Act(ShipAt(5, 5), FieldWithSoldier(10, 5));
      if (Fires(buttons)) {
        firstShot = poll;
        shot = buttons;
      }
    }
    EXPECT_EQ(firstShot, c.firstShot) << c.what;
    if (c.firstShot >= 0) {
      EXPECT_EQ(shot, std::vector<int>{kButtonA}) << c.what;
    }
  }
  // A miss pulls the shot to one side of the soldier: up or down, never at it.
  HumanLimits limits = NoSlips(0, 1000);
  limits.missPercent = 100;
  CHumanPilot pilot(11, limits);
  const std::vector<int> buttons = pilot.Act(ShipAt(5, 5), FieldWithSoldier(10, 5));
  ASSERT_TRUE(Fires(buttons));
  EXPECT_TRUE(std::find(buttons.begin(), buttons.end(), kStickUp) != buttons.end() ||
              std::find(buttons.begin(), buttons.end(), kStickDown) != buttons.end());
}

}  // namespace
