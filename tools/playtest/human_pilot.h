// A player with human limits, built on the steady autopilot's plans: it acts
// on the world as it was a moment ago (all but its own ship, which it always
// knows), makes only a few decisions a second and holds the buttons between
// them, sees only what the screen draws, and now and then misses, fires late
// or hesitates. Its slips come from a generator of its own, seeded from the
// run's seed, so a run is repeatable and the game's own draws are untouched.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "game/world/random.h"
#include "tools/playtest/autopilot.h"
#include "tools/playtest/world_view.h"

struct HumanLimits {
  int delayMs = 200;           // how old the view of the world is
  int decisionsPerSecond = 8;  // how often the buttons change at most
  int missPercent = 15;        // a shot pulled off to one side
  int latePercent = 20;        // a shot held back to the next decision
  int hesitatePercent = 8;     // a decision that lets every button go
};

// The game polls the input twice for each displayed frame of 13 ms.
constexpr int kHalfMsPerPoll = 13;

class CHumanPilot {
 public:
  CHumanPilot(uint32_t seed, const HumanLimits& limits = HumanLimits());

  // The buttons to hold for this poll, from the world as it is now.
  std::vector<int> Decide();

  // One poll: `now` is the world as it is at this poll; the choice is made
  // from the view `DelayPolls()` polls old (the oldest there is, early on).
  std::vector<int> Act(const ShipState& ship, const WorldView& now);

  int DelayPolls() const { return delayPolls; }
  // Decisions made so far.
  int Decisions() const { return decisions; }

 private:
  HumanLimits limits;
  int delayPolls;
  CRandom random;
  CAutopilot planner;
  std::deque<WorldView> views;  // the newest last
  uint64_t polls = 0;
  uint64_t nextDecisionHalfMs = 0;
  int decisions = 0;
  std::vector<int> held;
  int lateShot = -1;       // the direction of a shot held back, -1: none
  std::vector<int> route;  // the last decision's way, followed until the next
  bool routeFire = false;

  bool Chance(int percent);
};
