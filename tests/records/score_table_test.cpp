// The high-score table: ten best, best first, equal scores in the order they
// came; its file is read only as written, so a damaged one is never half
// believed.
#include "game/records/score_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ScoreEntry Entry(int32_t score, const char* replay) {
  ScoreEntry entry;
  entry.score = score;
  entry.level = 2;
  entry.replay = replay;
  return entry;
}

TEST(ScoreTableTest, KeepsTheTenBestInOrderAndHandsBackTheOneThatFallsOut) {
  CScoreTable table;
  std::vector<ScoreEntry> dropped;
  for (int i = 1; i <= 10; ++i) {
    const std::string name = "game-" + std::to_string(i) + ".zvr";
    ASSERT_GE(table.Insert(Entry(100 * i, name.c_str()), &dropped), 0);
  }
  EXPECT_TRUE(dropped.empty());
  EXPECT_EQ(table.Entries().front().score, 1000);
  EXPECT_EQ(table.Entries().back().score, 100);

  EXPECT_FALSE(table.Qualifies(100));  // equal to the last does not push it out
  EXPECT_EQ(table.Insert(Entry(100, "game-11.zvr"), &dropped), -1);
  EXPECT_FALSE(table.Qualifies(0));

  // An equal score goes after those already there.
  EXPECT_EQ(table.Insert(Entry(500, "game-12.zvr"), &dropped), 6);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0].replay, "game-1.zvr");
  EXPECT_EQ(table.Entries().size(), 10u);
  EXPECT_EQ(table.Entries()[5].replay, "game-5.zvr");
}

TEST(ScoreTableTest, WhatIsWrittenIsReadBack) {
  CScoreTable table;
  ScoreEntry dated = Entry(24650, "game-7.zvr");
  dated.date = "2026-12-14";
  table.Insert(dated, nullptr);
  table.Insert(Entry(300, "game-2.zvr"), nullptr);
  table.SetLetters(1, "ZED");
  const std::string text = table.Encode();
  EXPECT_EQ(text,
            "ZENTRAVOK SCORES 1\n24650 2 AAA 2026-12-14 game-7.zvr\n300 2 ZED - game-2.zvr\n");
  CScoreTable read;
  std::string error;
  ASSERT_TRUE(read.Decode(text, &error)) << error;
  EXPECT_EQ(read.Encode(), text);
}

TEST(ScoreTableTest, DamagedTablesAreRefusedWhole) {
  const std::string header = "ZENTRAVOK SCORES 1\n";
  const std::string good = "500 1 ABC 2026-01-02 game-1.zvr\n";
  // Whole files, then lines after a good first entry.
  const std::vector<std::string> files = {
      "", "ZENTRAVOK SCORES 2\n",
      "\x7f"
      "ELF binary",
      good,  // no header
  };
  const char* const lines[] = {
      "500 1 abc - game-1.zvr\n",           // small letters
      "500 1 AB - game-1.zvr\n",            // two letters
      "0 1 ABC - game-1.zvr\n",             // no score
      "-5 1 ABC - game-1.zvr\n",            // negative
      "99999999999 1 ABC - game-1.zvr\n",   // beyond 32 bits
      "500 1 ABC 2026-13-01 game-1.zvr\n",  // no such month
      "500 1 ABC - ../../etc/passwd\n",     // a path out of the folder
      "500 1 ABC - game-1.zvr extra\n",     // a word too many
      "500 1 ABC - game-1.zvr",             // cut in the middle of a line
      "600 1 ABC - game-2.zvr\n",           // out of order
  };
  std::vector<std::string> all = files;
  for (const char* line : lines) all.push_back(header + good + line);
  for (const std::string& whole : all) {
    CScoreTable table;
    std::string error;
    EXPECT_FALSE(table.Decode(whole, &error)) << whole;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(table.Entries().empty());
  }
  std::string eleven = header;
  for (int i = 0; i < 11; ++i) eleven += good;
  CScoreTable table;
  std::string error;
  EXPECT_FALSE(table.Decode(eleven, &error));
}

TEST(ScoreTableTest, ReplayNamesStayInsideTheirFolder) {
  for (const char* name : {"game-1.zvr", "last.zvr", "level-016-seed-1.zvr"}) {
    EXPECT_TRUE(IsReplayName(name)) << name;
  }
  for (const char* name :
       {"", ".zvr", "../x.zvr", "a/b.zvr", "game-1.zvr.png", "GAME.zvr", "game 1.zvr", "game-1"}) {
    EXPECT_FALSE(IsReplayName(name)) << name;
  }
}

}  // namespace
