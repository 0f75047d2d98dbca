// Runs game-headless with button scripts on small crafted maps, as a player
// would, and checks the state it leaves and the frames it shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/world/levels_file.h"
#include "headless/temp_dir.h"
#include "support/headless_run.h"

namespace {

const std::string kGame = std::string(ZV_BINARY_DIR) + "/game-headless";
const std::string kScripts = std::string(ZV_SOURCE_DIR) + "/tests/scripts/";

ProgramRun RunGame(const std::vector<std::string>& arguments) {
  return RunProgram(kGame, arguments);
}

// Walls everywhere but row 1, which is open from edge to edge: the ship
// starts there facing right, and everything it fires comes round to it.
std::unique_ptr<MapRecord> RingMap() {
  auto map = std::make_unique<MapRecord>();
  for (int c = 0; c < 40; ++c) {
    for (int r = 0; r < 29; ++r) map->tiles[c * 29 + r] = r == 1 ? 0 : 1;
  }
  return map;
}

// The ring, and an open field below it (rows 5..27) where most disks land.
std::unique_ptr<MapRecord> RingAndFieldMap() {
  auto map = RingMap();
  for (int c = 0; c < 40; ++c) {
    for (int r = 5; r <= 27; ++r) map->tiles[c * 29 + r] = 0;
  }
  return map;
}

void WriteTwoMaps(const TempDir& dir, std::unique_ptr<MapRecord> (*make)()) {
  MapList maps;
  maps.push_back(make());
  maps.push_back(make());
  ASSERT_TRUE(WriteMaps(maps, dir.File("maps.dat").c_str()));
}

TEST(GameRunTest, FiveDisksCompleteTheLevelAndStartWaitsForTheNext) {
  TempDir dir;
  WriteTwoMaps(dir, RingMap);
  // Round the ring once: the six disks all lie in it.
  const ProgramRun run =
      RunGame({"--dir", dir.Path(), "--seed", "1", "--input", kScripts + "game_ring_right.txt",
               "--state", dir.File("before.json")});
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string before = ReadWholeFile(dir.File("before.json"));
  EXPECT_EQ("0", StateValue(before, "level"));
  EXPECT_EQ("5", StateValue(StateAfter(before, "player"), "disks"));  // waiting for START

  const ProgramRun full =
      RunGame({"--dir", dir.Path(), "--seed", "1", "--input", kScripts + "game_complete_level.txt",
               "--state", dir.File("after.json")});
  ASSERT_EQ(0, full.status) << full.errors;
  const std::string after = ReadWholeFile(dir.File("after.json"));
  EXPECT_EQ("1", StateValue(after, "level"));
  EXPECT_EQ("1", StateValue(after, "currentMap"));
  const std::string player = StateAfter(after, "player");
  EXPECT_EQ("0", StateValue(player, "disks"));
  EXPECT_EQ("3", StateValue(player, "lives"));
  EXPECT_EQ("64", StateValue(player, "x"));
  EXPECT_EQ("6", StateValue(StateAfter(after, "objects"), "23"));
}

TEST(GameRunTest, OwnShotsRoundTheRingCostALifeAndThePlayerReturns) {
  TempDir dir;
  WriteTwoMaps(dir, RingAndFieldMap);
  // With seed 3 no disk lands in the ring, so the shots come round.
  const ProgramRun run =
      RunGame({"--dir", dir.Path(), "--seed", "3", "--input", kScripts + "game_own_shots.txt",
               "--state", dir.File("state.json")});
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string state = ReadWholeFile(dir.File("state.json"));
  EXPECT_EQ("false", StateValue(state, "gameOver"));
  const std::string player = StateAfter(state, "player");
  EXPECT_EQ("true", StateValue(player, "present"));
  EXPECT_EQ("2", StateValue(player, "lives"));
  EXPECT_EQ("3", StateValue(player, "hp"));
  EXPECT_EQ("5000", StateValue(player, "score"));  // its own score value
  EXPECT_EQ("64", StateValue(player, "x"));
  EXPECT_EQ("64", StateValue(player, "y"));
  EXPECT_EQ("1", StateValue(StateAfter(state, "objects"), "21"));
}

TEST(GameRunTest, SameScriptAndSeedGiveTheSameFrames) {
  TempDir dir;
  WriteTwoMaps(dir, RingAndFieldMap);
  for (const char* name : {"first", "second"}) {
    const ProgramRun run =
        RunGame({"--dir", dir.Path(), "--seed", "5", "--input", kScripts + "game_own_shots.txt",
                 "--frames", "600", "--dump", dir.File(name), "--dump-every", "25"});
    ASSERT_EQ(0, run.status) << run.errors;
  }
  const std::vector<std::string> frames = FilesIn(dir.File("first"));
  ASSERT_EQ(24u, frames.size());
  EXPECT_TRUE(SameFiles(dir.File("first"), dir.File("second")));
  EXPECT_FALSE(ReadWholeFile(dir.File("first/" + frames[4])) ==
               ReadWholeFile(dir.File("first/" + frames[20])));
}

TEST(GameRunTest, StateSummaryHasEveryKey) {
  TempDir dir;
  WriteTwoMaps(dir, RingAndFieldMap);
  const ProgramRun run = RunGame({"--dir", dir.Path(), "--input", kScripts + "game_pause.txt",
                                  "--state", dir.File("state.json")});
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string state = ReadWholeFile(dir.File("state.json"));
  for (const char* key : {"program",
                          "frameCount",
                          "level",
                          "currentMap",
                          "paused",
                          "gameOver",
                          "tutorialMode",
                          "highestLevel",
                          "monsterCount",
                          "objects",
                          "player",
                          "present",
                          "x",
                          "y",
                          "dir",
                          "score",
                          "lives",
                          "hp",
                          "disks",
                          "speed",
                          "reload",
                          "invulnerableTimer",
                          "settings",
                          "soundVolume",
                          "musicVolume",
                          "swapStereo"}) {
    EXPECT_NE(state.find(std::string("\"") + key + "\": "), std::string::npos) << key;
  }
  EXPECT_EQ("\"game\"", StateValue(state, "program"));
  EXPECT_EQ("true", StateValue(state, "paused"));  // START pressed and released
  EXPECT_EQ("false", StateValue(state, "tutorialMode"));
  EXPECT_EQ("0", StateValue(state, "level"));
  EXPECT_EQ("0", StateValue(state, "currentMap"));
  EXPECT_NE(state.find("\"objects\": {\"21\": 1, \"23\": 6}"), std::string::npos) << state;
  EXPECT_EQ("128", StateValue(state, "soundVolume"));
  EXPECT_EQ("256", StateValue(state, "musicVolume"));
  EXPECT_EQ("0", StateValue(state, "swapStereo"));
}

TEST(GameRunTest, WithoutALevelsFileTheTutorialArenaIsPlayed) {
  TempDir dir;
  const ProgramRun run =
      RunGame({"--dir", dir.Path(), "--input", kScripts + "shell_title_new_game.txt", "--frames",
               "50", "--state", dir.File("state.json")});
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string state = ReadWholeFile(dir.File("state.json"));
  EXPECT_EQ("-1", StateValue(state, "currentMap"));
  EXPECT_EQ("0", StateValue(state, "level"));
  EXPECT_EQ("false", StateValue(state, "tutorialMode"));
  // Of the fifty presented frames, 18 are the title screen's (its picture and
  // 17 polls up to NEW GAME) and two the black ones before play.
  EXPECT_EQ("30", StateValue(state, "frameCount"));
  EXPECT_EQ("true", StateValue(StateAfter(state, "player"), "present"));
}

TEST(GameRunTest, ANamedLevelsFilePlaysAsMapsDatInTheFolderWould) {
  TempDir dir;
  WriteTwoMaps(dir, RingAndFieldMap);
  TempDir elsewhere;
  for (const auto& [name, folder, levels] :
       {std::tuple{"in-folder", dir.Path(), std::string()},
        std::tuple{"named", elsewhere.Path(), dir.File("maps.dat")}}) {
    std::vector<std::string> arguments = {"--dir",        folder,
                                          "--seed",       "5",
                                          "--input",      kScripts + "game_own_shots.txt",
                                          "--frames",     "300",
                                          "--dump",       dir.File(name),
                                          "--dump-every", "50"};
    if (!levels.empty()) arguments.insert(arguments.end(), {"--levels", levels});
    const ProgramRun run = RunGame(arguments);
    ASSERT_EQ(0, run.status) << run.errors;
  }
  ASSERT_EQ(6u, FilesIn(dir.File("named")).size());
  EXPECT_TRUE(SameFiles(dir.File("in-folder"), dir.File("named")));
}

}  // namespace
