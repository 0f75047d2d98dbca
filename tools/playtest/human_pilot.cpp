#include "tools/playtest/human_pilot.h"

#include <algorithm>

#include "game/player/player.h"

namespace {

// Tells the profile's generator apart from the game's, which the run's seed
// seeds too.
constexpr uint32_t kSeedSalt = 0x48756D61u;

}  // namespace

CHumanPilot::CHumanPilot(uint32_t seed, const HumanLimits& limits)
    : limits(limits),
      delayPolls(std::max(0, (limits.delayMs * 2 + kHalfMsPerPoll / 2) / kHalfMsPerPoll)),
      random(seed ^ kSeedSalt) {}

bool CHumanPilot::Chance(int percent) {
  return random.Next() % 100 < percent;
}

std::vector<int> CHumanPilot::Decide() {
  const CPlayer* player = FindPlayer(1);
  if (player == nullptr) return {};
  // The world goes on being seen while the ship cannot act, so that the
  // view is as old as it should be once it can.
  WorldView now = SeeWorld(*player, true);
  if (!ShipCanAct(player)) {
    views.push_back(std::move(now));
    while (views.size() > static_cast<std::size_t>(delayPolls) + 1) views.pop_front();
    ++polls;
    held.clear();
    return {};
  }
  return Act(ShipOf(*player), now);
}

std::vector<int> CHumanPilot::Act(const ShipState& ship, const WorldView& now) {
  views.push_back(now);
  while (views.size() > static_cast<std::size_t>(delayPolls) + 1) views.pop_front();
  const uint64_t halfMs = polls * kHalfMsPerPoll;
  ++polls;
  if (halfMs < nextDecisionHalfMs) {
    // Between decisions the hands carry out the last one: along its route,
    // turning on each cell of it, with nothing new seen.
    if (!route.empty() && ShipAligned(ship)) {
      const auto at = std::find(route.begin(), route.end(), CellOf(ship));
      if (at != route.end()) {
        const int stick = at + 1 == route.end() ? -1 : StepBetween(*at, *(at + 1));
        held = ButtonsFor({stick, routeFire, {}});
      }
    }
    return held;
  }
  const uint64_t interval = 2000 / static_cast<uint64_t>(std::max(1, limits.decisionsPerSecond));
  nextDecisionHalfMs = std::max(nextDecisionHalfMs + interval, halfMs + 1);
  ++decisions;

  // Every decision draws all three slips, so the draws stay in step whatever
  // the plan is.
  const bool hesitate = Chance(limits.hesitatePercent);
  const bool late = Chance(limits.latePercent);
  const bool miss = Chance(limits.missPercent);
  const int side = random.Next() % 2;

  route.clear();
  if (hesitate) {
    held.clear();
    return held;
  }
  if (lateShot >= 0) {
    // The shot held back goes now, where the target was.
    const int direction = lateShot;
    lateShot = -1;
    held = ButtonsFor({static_cast<int>(ship.dir & 3) == direction ? -1 : direction, true, {}});
    return held;
  }
  PilotChoice choice = planner.Choose(ship, views.front(), true);
  if (choice.fire) {
    const int aim = choice.stick >= 0 ? choice.stick : static_cast<int>(ship.dir & 3);
    if (late) {
      lateShot = aim;
      choice.fire = false;
    } else if (miss) {
      // Pulled to one side of the target.
      choice.stick = (aim + (side == 0 ? 1 : 3)) % 4;
    }
  }
  // A move (and a shot along it) comes with its route; a shot at a monster
  // comes without one and holds its buttons.
  route = choice.route;
  routeFire = choice.fire;
  held = ButtonsFor(choice);
  return held;
}
