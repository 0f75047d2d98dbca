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
  double livesLostPerRun = 0;      // all lives lost in all runs / runs that reported
  int32_t medianScore = 0;
  uint32_t kindsMet = 0;
  int baselineRuns = 0;
  int baselineDeaths = 0;
  double baselineSeconds = -1;  // median time to an idle ship's first death; -1: none died
  const char* player = "steady";
};

LevelSummary SummariseLevel(int level, int map, const std::vector<PlaytestOutcome>& played,
                            const std::vector<PlaytestOutcome>& idle);

// One player's table, headed by the player's name.
std::string FormatTable(const std::vector<LevelSummary>& levels, double boundSeconds);
// Two players' tables side by side, row for row (the same levels).
std::string FormatSideBySide(const std::vector<LevelSummary>& first,
                             const std::vector<LevelSummary>& second, double boundSeconds);
// One row per level and player.
std::string FormatCsv(const std::vector<LevelSummary>& levels);
// A 320 x 240 PNG: clear rate as bars and median time to clear as points,
// against the level. With a second player, its clear rate is a second,
// narrower bar beside the first and its times a second line.
bool WritePlot(const std::string& path, const std::vector<LevelSummary>& levels,
               double boundSeconds, const std::vector<LevelSummary>* second = nullptr);

// What whole games from level 1 reached, for one player.
struct CampaignSummary {
  const char* player = "steady";
  int runs = 0;              // runs that reported
  int failed = 0;            // runs that did not
  int completed = 0;         // runs that cleared every level
  std::vector<int> reached;  // each run's level reached, in seed order
  double lowerQuartile = 0;
  double median = 0;
  double upperQuartile = 0;
};

CampaignSummary SummariseCampaign(const char* player, const std::vector<PlaytestOutcome>& games);
// The summaries, then a plot: for each level, how many runs reached it, as
// a bar of '#' per player (`levels` rows).
std::string FormatCampaign(const std::vector<CampaignSummary>& players, int levels);
// One row per run: player, seed, level reached, how it ended, lives lost, score.
std::string FormatCampaignCsv(const std::vector<CampaignSummary>& players,
                              const std::vector<std::vector<PlaytestOutcome>>& games);
