// Warnings about rows and columns that are floor from edge to edge: the arena
// wraps, so a shot fired along one never meets a wall. They break no rule,
// but they are traps a designer should know about.
#pragma once

#include <string>
#include <vector>

#include "game/world/levels_file.h"

enum class LaneWarning {
  kStartRowOpen,     // row 1: a shot the player fires at the start comes back at it
  kStartColumnOpen,  // column 1, the same
  kRowsOpen,         // other rows: shots circle for ever
  kColumnsOpen,
};

struct LaneFinding {
  LaneWarning warning;
  std::string text;
};

std::vector<LaneFinding> FindOpenLanes(const MapRecord& map);

// The creatures a map sends in, for the check's report: "soldier, beav;
// starting 12, minimum 8".
std::string DescribeCreatures(const MapRecord& map);
