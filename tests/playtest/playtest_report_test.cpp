#include "tools/playtest/playtest_report.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using E = PlaytestEnd;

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
  EXPECT_NE(csv.find("\n1,1,2,1,0.50,7.8,0.0,0,3.9,1,soldier eye\n"), std::string::npos) << csv;
  EXPECT_NE(FormatTable({s}, 180).find("(runs failed)"), std::string::npos);
}

}  // namespace
