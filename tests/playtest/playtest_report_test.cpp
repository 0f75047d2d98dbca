/*
 * Checks how playtest outcomes are summarised and printed. SummariseLevel folds a level's played
 * runs and its idle baseline runs into one LevelSummary, which FormatCsv and FormatTable print.
 * SummariseCampaign turns whole games into quartiles of the level reached, and FormatCampaign
 * plots these as bars. Outcomes come from two helpers that fill only the fields a test reads and
 * leave the rest at their defaults.
 */
#include "tools/playtest/playtest_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using E = PlaytestEnd;

// kinds is a bit set; the summary ORs together the bits of every run, played and idle.
PlaytestOutcome Outcome(E end, uint32_t frames, int32_t livesLost = 0, int32_t score = 0,
                        uint32_t kinds = 0) {
  PlaytestOutcome o;
  o.end = end;
  o.frames = frames;
  o.livesLost = livesLost;
  o.score = score;
  o.kindsMet = kinds;
  return o;
}

// The median clear takes the middle cleared time, or the mean of the two middle ones (1000 and
// 3000 give 2000). Lives lost over all runs are divided by clears: (1 + 3 + 2 + 0) / 2 = 3. With
// no clear, both values are -1. The idle baseline is 400 frames when two of three idle ships died,
// and -1 when only one did.
TEST(PlaytestReport, SummarisesTheRunsOfALevel) {
  struct Case {
    const char* what;
    std::vector<PlaytestOutcome> played, idle;
    int clears;
    double medianClearSeconds, livesLostPerClear, baselineSeconds;
    int32_t medianScore;
  } cases[] = {
      {"all cleared, odd count",
       {Outcome(E::kCleared, 1000, 0, 100), Outcome(E::kCleared, 3000, 1, 300),
        Outcome(E::kCleared, 2000, 0, 200)},
       {},
       3,
       2000 * kSecondsPerFrame,
       1.0 / 3,
       -1,
       200},
      {"lives lost in runs that failed count against the clears",
       {Outcome(E::kCleared, 1000, 1), Outcome(E::kGameOver, 9000, 3), Outcome(E::kTimeUp, 9999, 2),
        Outcome(E::kCleared, 3000, 0)},
       {},
       2,
       2000 * kSecondsPerFrame,
       3.0,
       -1,
       0},
      {"nothing cleared", {Outcome(E::kGameOver, 500, 3)}, {}, 0, -1, -1, -1, 0},
      {"baseline: most idle ships died",
       {Outcome(E::kCleared, 100)},
       {Outcome(E::kDied, 400), Outcome(E::kDied, 200), Outcome(E::kTimeUp, 9000)},
       1,
       100 * kSecondsPerFrame,
       0,
       400 * kSecondsPerFrame,
       0},
      {"baseline: fewer than half died",
       {Outcome(E::kCleared, 100)},
       {Outcome(E::kDied, 400), Outcome(E::kTimeUp, 9000), Outcome(E::kTimeUp, 9000)},
       1,
       100 * kSecondsPerFrame,
       0,
       -1,
       0},
  };
  for (const Case& c : cases) {
    const LevelSummary s = SummariseLevel(3, 1, c.played, c.idle);
    EXPECT_EQ(s.clears, c.clears) << c.what;
    EXPECT_EQ(s.runs, static_cast<int>(c.played.size())) << c.what;
    EXPECT_DOUBLE_EQ(s.medianClearSeconds, c.medianClearSeconds) << c.what;
    EXPECT_DOUBLE_EQ(s.livesLostPerClear, c.livesLostPerClear) << c.what;
    EXPECT_DOUBLE_EQ(s.baselineSeconds, c.baselineSeconds) << c.what;
    EXPECT_EQ(s.medianScore, c.medianScore) << c.what;
    EXPECT_EQ(s.failed, 0) << c.what;
  }
}

TEST(PlaytestReport, FailedRunsAreCountedApartAndKindsJoined) {
  const LevelSummary s =
      SummariseLevel(1, 1, {Outcome(E::kFailed, 0), Outcome(E::kCleared, 600, 0, 0, 1u << 2)},
                     {Outcome(E::kDied, 300, 1, 0, 1u << 13)});
  EXPECT_EQ(s.failed, 1);
  EXPECT_EQ(s.clears, 1);
  EXPECT_EQ(s.kindsMet, (1u << 2) | (1u << 13));
  const std::string csv = FormatCsv({s});
  // The failed run counts in runs (2) but not in clears. 7.8 and 3.9 are the 600-frame clear and
  // the 300-frame idle death in seconds, and the joined kinds print by name.
  EXPECT_NE(csv.find("\n1,1,2,1,0.50,7.8,0.0,0,3.9,1,soldier eye,0.00,steady\n"), std::string::npos)
      << csv;
  EXPECT_NE(FormatTable({s}, 180).find("(runs failed)"), std::string::npos);
}

// A whole game's outcome: only how it ended and where.
PlaytestOutcome Game(E end, int reached) {
  PlaytestOutcome o = Outcome(end, 0);
  o.levelReached = reached;
  return o;
}

// Quartiles interpolate between sorted ranks at (n - 1) × p: levels 1, 3, 5, 9 give 1 + 0.75 × 2 =
// 2.5, then 4, then 5 + 0.25 × 4 = 6. A failed game is left out of runs, while a completed game
// keeps its level reached.
TEST(PlaytestReport, SummarisesWholeGames) {
  struct Case {
    const char* what;
    std::vector<PlaytestOutcome> games;
    double lower, median, upper;
    int runs, completed, failed;
  } cases[] = {
      {"one game", {Game(E::kGameOver, 7)}, 7, 7, 7, 1, 0, 0},
      {"quartiles between ranks",
       {Game(E::kGameOver, 9), Game(E::kGameOver, 1), Game(E::kTimeUp, 5), Game(E::kGameOver, 3)},
       2.5,
       4,
       6,
       4,
       0,
       0},
      {"failed runs left out, completed ones counted",
       {Game(E::kFailed, 0), Game(E::kCompleted, 33), Game(E::kGameOver, 11),
        Game(E::kGameOver, 12)},
       11.5,
       12,
       22.5,
       3,
       1,
       1},
  };
  for (const Case& c : cases) {
    const CampaignSummary s = SummariseCampaign("human", c.games);
    EXPECT_DOUBLE_EQ(s.lowerQuartile, c.lower) << c.what;
    EXPECT_DOUBLE_EQ(s.median, c.median) << c.what;
    EXPECT_DOUBLE_EQ(s.upperQuartile, c.upper) << c.what;
    EXPECT_EQ(s.runs, c.runs) << c.what;
    EXPECT_EQ(s.completed, c.completed) << c.what;
    EXPECT_EQ(s.failed, c.failed) << c.what;
  }
}

TEST(PlaytestReport, PlotsHowManyGamesReachedEachLevel) {
  // Four games: two end on level 1, one on 2, one clears both levels.
  const CampaignSummary s =
      SummariseCampaign("steady", {Game(E::kGameOver, 1), Game(E::kGameOver, 1),
                                   Game(E::kGameOver, 2), Game(E::kCompleted, 3)});
  // A game counts toward each level up to the one it reached, and reaching level 3 of 2 counts as
  // all cleared. Bars scale to 20 hashes for all four games, 5 per game, with the count in a fixed
  // column.
  const std::string text = FormatCampaign({s}, 2);
  const std::string hashes(20, '#');
  for (const std::string& row :
       {"                           1 | " + hashes + "   4",
        "                           2 | " + hashes.substr(0, 10) + std::string(13, ' ') + "2",
        "                 all cleared | " + hashes.substr(0, 5) + std::string(18, ' ') + "1"}) {
    EXPECT_NE(text.find(row + "\n"), std::string::npos) << text;
  }
}

}  // namespace
