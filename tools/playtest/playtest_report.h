// What the playtest runs of one level add up to, as a table, CSV and a plot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/playtest/playtest_run.h"

// A displayed frame lasts 13 ms on the console.
constexpr double kSecondsPerFrame = 0.013;

struct LevelSummary {
  int level = 0;  // counted from 1, as the heads-up display shows it
  int map = 0;    // counted from 1
  int runs = 0;
  int clears = 0;
  int failed = 0;                  // runs that did not report
  double medianClearSeconds = -1;  // -1: no clear
  double livesLostPerClear = -1;   // all lives lost in all runs / clears; -1: no clear
  int32_t medianScore = 0;
  uint32_t kindsMet = 0;
  int baselineRuns = 0;
  int baselineDeaths = 0;
  double baselineSeconds = -1;  // median time to an idle ship's first death; -1: none died
};

LevelSummary SummariseLevel(int level, int map, const std::vector<PlaytestOutcome>& played,
                            const std::vector<PlaytestOutcome>& idle);

std::string FormatTable(const std::vector<LevelSummary>& levels, double boundSeconds);
std::string FormatCsv(const std::vector<LevelSummary>& levels);
// A 320 x 240 PNG: clear rate as bars and median time to clear as points,
// against the level.
bool WritePlot(const std::string& path, const std::vector<LevelSummary>& levels,
               double boundSeconds);
