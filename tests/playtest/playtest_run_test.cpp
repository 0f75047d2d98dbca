// Runs zv-playtest on small crafted maps and reads its CSV report.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/world/levels_file.h"
#include "headless/temp_dir.h"
#include "support/headless_run.h"

namespace {

const std::string kPlaytest = std::string(ZV_BINARY_DIR) + "/zv-playtest";

// A walled hall with a few pillars and a wall across the middle with two
// gaps, so the way to some disks bends.
std::unique_ptr<MapRecord> HallMap(std::vector<uint8_t> ids, uint8_t starting, uint8_t minimum) {
  auto map = std::make_unique<MapRecord>();
  for (int c = 0; c < kMapColumns; ++c) {
    for (int r = 0; r < kMapRows; ++r) {
      const bool border = c == 0 || r == 0 || c == kMapColumns - 1 || r == kMapRows - 1;
      const bool middle = r == 14 && c != 5 && c != 30;
      const bool pillar = c % 8 == 4 && r % 6 == 4;
      map->tiles[TileIndex(c, r)] = border || middle || pillar ? 1 : 0;
    }
  }
  map->creatureCount = static_cast<uint8_t>(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) map->creatureIds[i] = ids[i];
  map->startingCreatures = starting;
  map->minimumCreatures = minimum;
  return map;
}

struct Row {
  int level, map, runs, clears;
  double medianClear;  // -1 when there is no clear
  std::string idleDeath;
  std::string player;
};

std::vector<Row> ReadCsv(const std::string& text) {
  std::vector<Row> rows;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) f.push_back(field);
    if (f.size() < 13) continue;
    rows.push_back({std::stoi(f[0]), std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]),
                    f[5] == "-" ? -1.0 : std::stod(f[5]), f[8], f[12]});
  }
  return rows;
}

ProgramRun Playtest(const TempDir& dir, const std::vector<std::string>& options) {
  std::vector<std::string> arguments{dir.File("maps.dat")};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return RunProgram(kPlaytest, arguments);
}

TEST(Playtest, ClearsALevelWithoutMonstersWithinABound) {
  TempDir dir;
  MapList maps;
  maps.push_back(HallMap({}, 0, 0));
  ASSERT_TRUE(WriteMaps(maps, dir.File("maps.dat").c_str()));
  const ProgramRun run = Playtest(dir, {"--seeds", "3", "--seconds", "60", "--csv",
                                        dir.File("report.csv"), "--plot", dir.File("plot.png")});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<Row> rows = ReadCsv(ReadWholeFile(dir.File("report.csv")));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].runs, 3);
  EXPECT_EQ(rows[0].clears, 3);
  // Six disks on a walled 38 x 27 hall: every run takes five within its minute.
  EXPECT_GT(rows[0].medianClear, 0.0);
  EXPECT_LT(rows[0].medianClear, 60.0);
  // Nothing can hurt a ship that does nothing here.
  EXPECT_EQ(rows[0].idleDeath, "-");
  EXPECT_FALSE(ReadWholeFile(dir.File("plot.png")).empty());
}

TEST(Playtest, SameSeedsGiveTheSameReport) {
  TempDir dir;
  MapList maps;
  maps.push_back(HallMap({2, 5}, 8, 6));  // soldiers and beavs
  maps.push_back(HallMap({3}, 12, 8));    // lemon sharks
  ASSERT_TRUE(WriteMaps(maps, dir.File("maps.dat").c_str()));
  // Levels 2 and 3 play maps 2 and 1: the level index, not the map, sets the rules.
  const std::vector<std::string> common{"--levels", "2-3", "--seeds", "2", "--seconds", "30"};
  std::vector<std::string> twoJobs = common, oneJob = common;
  twoJobs.insert(twoJobs.end(), {"--jobs", "2", "--csv", dir.File("two.csv")});
  oneJob.insert(oneJob.end(), {"--jobs", "1", "--csv", dir.File("one.csv")});
  ASSERT_EQ(Playtest(dir, twoJobs).status, 0);
  ASSERT_EQ(Playtest(dir, oneJob).status, 0);
  const std::string two = ReadWholeFile(dir.File("two.csv"));
  EXPECT_EQ(two, ReadWholeFile(dir.File("one.csv")));
  const std::vector<Row> rows = ReadCsv(two);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].level, 2);
  EXPECT_EQ(rows[0].map, 2);
  EXPECT_EQ(rows[1].map, 1);
  EXPECT_NE(rows[0].idleDeath, "-") << two;  // lemon sharks find a ship standing still

  // A level's row does not depend on the other levels in the report.
  ASSERT_EQ(Playtest(dir, {"--levels", "3", "--seeds", "2", "--seconds", "30", "--csv",
                           dir.File("three.csv")})
                .status,
            0);
  const std::string three = ReadWholeFile(dir.File("three.csv"));
  EXPECT_EQ(three.substr(three.find('\n') + 1), two.substr(two.rfind('\n', two.size() - 2) + 1));
}

// A recorded run plays its full time, through a game over, and lists where
// each of the player's death sounds starts: one for every life lost, each
// within the recording.
TEST(Playtest, RecordsARunsSoundWithEveryDeath) {
  TempDir dir;
  MapList maps;
  // Lemon sharks and biters crowding a small room: the ship cannot keep away.
  auto room = HallMap({3, 10}, 16, 12);
  for (int c = 0; c < kMapColumns; ++c) {
    for (int r = 0; r < kMapRows; ++r) {
      if (c > 12 || r > 9) room->tiles[TileIndex(c, r)] = 1;
    }
  }
  maps.push_back(std::move(room));
  ASSERT_TRUE(WriteMaps(maps, dir.File("maps.dat").c_str()));
  std::filesystem::create_directory(dir.File("rec"));
  const ProgramRun run = Playtest(
      dir, {"--seeds", "1", "--seconds", "40", "--no-baseline", "--audio", dir.File("rec")});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string wav = ReadWholeFile(dir.File("rec/level-01-seed-1.wav"));
  const uint64_t frames = (wav.size() - 44) / 4;
  EXPECT_GE(frames, 40u * 22050);  // the whole 40 s of play, and the title before it
  std::istringstream list(ReadWholeFile(dir.File("rec/level-01-seed-1.txt")));
  int deaths = 0, livesLost = -1;
  for (std::string word; list >> word;) {
    if (word == "death-sound") {
      uint64_t start = 0;
      std::string frameWord;
      int frame = 0;
      list >> start >> frameWord >> frame;
      EXPECT_LT(start + 22050, frames);
      ++deaths;
    } else if (word == "lives-lost") {
      list >> livesLost;
    }
  }
  EXPECT_GT(livesLost, 0) << "the crowd should catch the ship at least once";
  EXPECT_EQ(deaths, livesLost);
}

// The lines of a text after its first (a CSV's header).
std::vector<std::string> BodyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

TEST(Playtest, PlaysWithEitherPlayerOrBoth) {
  TempDir dir;
  MapList maps;
  maps.push_back(HallMap({2, 5}, 8, 6));  // soldiers and beavs
  ASSERT_TRUE(WriteMaps(maps, dir.File("maps.dat").c_str()));
  auto csvOf = [&](const std::vector<std::string>& player, const std::string& name) {
    std::vector<std::string> options{"--seeds", "3", "--seconds", "60", "--csv", dir.File(name)};
    options.insert(options.end(), player.begin(), player.end());
    const ProgramRun run = Playtest(dir, options);
    EXPECT_EQ(run.status, 0) << run.errors;
    return ReadWholeFile(dir.File(name));
  };
  const std::string plain = csvOf({}, "plain.csv");
  const std::string steady = csvOf({"--player", "steady"}, "steady.csv");
  const std::string human = csvOf({"--player", "human"}, "human.csv");
  const std::string both = csvOf({"--player", "both"}, "both.csv");
  // The steady autopilot is the one that plays unless told otherwise.
  EXPECT_EQ(plain, steady);
  // The human-like player is as repeatable as the steady one.
  EXPECT_EQ(human, csvOf({"--player", "human"}, "again.csv"));
  ASSERT_EQ(ReadCsv(steady).size(), 1u);
  ASSERT_EQ(ReadCsv(human).size(), 1u);
  EXPECT_EQ(ReadCsv(steady)[0].player, "steady");
  EXPECT_EQ(ReadCsv(human)[0].player, "human");
  // Both: each player's row as it plays alone.
  std::vector<std::string> expected = BodyLines(steady);
  for (const std::string& line : BodyLines(human)) expected.push_back(line);
  EXPECT_EQ(BodyLines(both), expected);
  // Each player's recorded games under names of their own.
  std::filesystem::create_directory(dir.File("games"));
  ASSERT_EQ(Playtest(dir, {"--seeds", "1", "--seconds", "20", "--no-baseline", "--player", "both",
                           "--replays", dir.File("games")})
                .status,
            0);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("games/level-001-seed-1.zvr")));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("games/level-001-seed-1-human.zvr")));
}

// Whole games from level 1: a hall without monsters is cleared every time,
// and a crowded room ends every game.
TEST(Playtest, CampaignReportsTheLevelReached) {
  TempDir dir;
  MapList maps;
  maps.push_back(HallMap({}, 0, 0));
  maps.push_back(HallMap({}, 0, 0));
  ASSERT_TRUE(WriteMaps(maps, dir.File("open.dat").c_str()));
  auto room = HallMap({3, 10}, 60, 40);  // lemon sharks and biters crowding a small room
  for (int c = 0; c < kMapColumns; ++c) {
    for (int r = 0; r < kMapRows; ++r) {
      if (c > 12 || r > 9) room->tiles[TileIndex(c, r)] = 1;
    }
  }
  maps.pop_back();
  maps.push_back(std::move(room));
  maps.push_back(HallMap({}, 0, 0));
  ASSERT_TRUE(WriteMaps(maps, dir.File("maps.dat").c_str()));

  struct Case {
    const char* file;
    const char* player;
    bool completed;  // every run cleared both levels
    int reached;
  } cases[] = {
      {"open.dat", "both", true, 3},
      {"maps.dat", "human", false, 2},
  };
  for (const Case& c : cases) {
    const ProgramRun run =
        RunProgram(kPlaytest, {dir.File(c.file), "--campaign", "--seeds", "3", "--seconds", "60",
                               "--player", c.player, "--csv", dir.File("games.csv")});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> games = BodyLines(ReadWholeFile(dir.File("games.csv")));
    ASSERT_EQ(games.size(), std::string(c.player) == "both" ? 6u : 3u) << c.file;
    for (const std::string& game : games) {
      std::vector<std::string> f;
      std::istringstream fields(game);
      for (std::string field; std::getline(fields, field, ',');) f.push_back(field);
      ASSERT_EQ(f.size(), 6u) << game;
      EXPECT_EQ(std::stoi(f[2]), c.reached) << game;
      EXPECT_EQ(f[3] == "completed", c.completed) << game;
      // Three lives and no score for a fourth: a game over lost all three.
      if (f[3] == "game-over") {
        EXPECT_EQ(f[4], "3") << game;
      }
    }
  }
}

TEST(Playtest, RefusesBadArguments) {
  TempDir dir;
  MapList maps;
  maps.push_back(HallMap({}, 0, 0));
  ASSERT_TRUE(WriteMaps(maps, dir.File("maps.dat").c_str()));
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--levels", "3-2"},
                                             {"--seeds", "0"},
                                             {"--jobs"},
                                             {"--frobnicate"},
                                             {"--player", "nobody"},
                                             {"--player"}}) {
    EXPECT_EQ(Playtest(dir, bad).status, 2) << bad[0];
  }
  EXPECT_EQ(RunProgram(kPlaytest, {dir.File("missing.dat")}).status, 1);
}

}  // namespace
