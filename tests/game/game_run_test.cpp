// Runs game-headless with button scripts on small crafted maps, as a player
// would, and checks the state it leaves and the frames it shows.
#include <gtest/gtest.h>

#include <fstream>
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

// Walls everywhere but column 1, open from edge to edge, and a field right of
// it (columns 5..38, rows 1..27) where most disks land.
std::unique_ptr<MapRecord> ColumnAndFieldMap() {
  auto map = std::make_unique<MapRecord>();
  for (int c = 0; c < 40; ++c) {
    for (int r = 0; r < 29; ++r) {
      const bool field = c >= 5 && c <= 38 && r >= 1 && r <= 27;
      map->tiles[c * 29 + r] = c == 1 || field ? 0 : 1;
    }
  }
  return map;
}

void WriteTwoMaps(const TempDir& dir, std::unique_ptr<MapRecord> (*make)()) {
  MapList maps;
  maps.push_back(make());
  maps.push_back(make());
  ASSERT_TRUE(WriteMaps(maps, dir.File("maps.dat").c_str()));
}

// Writes a button script into the directory; returns its path.
std::string WriteScript(const TempDir& dir, const std::string& name, const std::string& text) {
  std::ofstream(dir.File(name)) << text;
  return dir.File(name);
}

// Plays the directory's maps with a script and seed; the state summary left.
std::string PlayForState(const TempDir& dir, const std::string& script, int seed,
                         const std::string& stateName = "state.json") {
  const ProgramRun run = RunGame({"--dir", dir.Path(), "--seed", std::to_string(seed), "--input",
                                  script, "--state", dir.File(stateName)});
  EXPECT_EQ(0, run.status) << run.errors;
  return ReadWholeFile(dir.File(stateName));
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
  // The START that went on to the next level is not a pause.
  EXPECT_EQ("false", StateValue(after, "paused"));
}

TEST(GameRunTest, StartHeldWhenTheFifthDiskComesGoesOnWithoutPausing) {
  TempDir dir;
  WriteTwoMaps(dir, RingMap);
  const std::string state = PlayForState(dir, kScripts + "game_complete_level_start_held.txt", 1);
  EXPECT_EQ("1", StateValue(state, "level"));
  EXPECT_EQ("false", StateValue(state, "paused"));
  // The new level has run all along: a pause menu opened by the held START
  // would have stood still until its release chose RESUME GAME (199).
  EXPECT_EQ("269", StateValue(state, "frameCount"));
}

// Zombies walking the ring reach a ship stopped just past the right edge (it
// is at pixel 0), and the zombies they make of it are born inside the arena.
TEST(GameRunTest, ZombiesReachAShipStoppedAtTheRightEdge) {
  TempDir dir;
  WriteTwoMaps(dir, [] {
    auto map = RingAndFieldMap();
    map->creatureIds[0] = 1;  // zombies
    map->creatureCount = 1;
    map->minimumCreatures = 12;
    map->startingCreatures = 12;
    return map;
  });
  const std::string state = PlayForState(
      dir, WriteScript(dir, "script.txt", "10\n2 START\n2\n2 START\n1\n953 RIGHT\n6000\n"), 3);
  EXPECT_NE("3", StateValue(StateAfter(state, "player"), "lives")) << state;
}

// START held through the last death must neither choose in the game-over menu
// on its release nor pause the next game.
TEST(GameRunTest, StartHeldThroughTheLastDeathLeavesTheGameOverMenuToTheNextPress) {
  TempDir dir;
  WriteTwoMaps(dir, RingAndFieldMap);
  const std::string script = ReadWholeFile(kScripts + "game_start_held_through_game_over.txt");
  const std::string released =
      WriteScript(dir, "released.txt", script.substr(0, script.find("2 START\n100\n")));
  // With seed 3 no disk lands in the ring, so the shots come round.
  const std::string over = PlayForState(dir, released, 3, "over.json");
  EXPECT_EQ("true", StateValue(over, "gameOver"));
  EXPECT_EQ("false", StateValue(over, "paused"));
  EXPECT_EQ("0", StateValue(StateAfter(over, "player"), "lives"));

  const std::string fresh =
      PlayForState(dir, kScripts + "game_start_held_through_game_over.txt", 3, "new.json");
  EXPECT_EQ("false", StateValue(fresh, "gameOver"));
  EXPECT_EQ("false", StateValue(fresh, "paused"));
  EXPECT_EQ("49", StateValue(fresh, "frameCount"));
  const std::string player = StateAfter(fresh, "player");
  EXPECT_EQ("3", StateValue(player, "lives"));
  EXPECT_EQ("0", StateValue(player, "score"));
}

// A ship stopped just past the last column or row is at the first one on the
// other side: inside the arena, drawn, and in reach of its own shots, which
// come round the ring and hit it.
TEST(GameRunTest, AShipStoppedAtTheRightOrBottomEdgeIsInsideTheArena) {
  struct Case {
    const char* name;
    std::unique_ptr<MapRecord> (*map)();
    std::string script;
    const char* x;
    const char* y;
  };
  const std::string title = "10\n2 START\n2\n2 START\n1\n";
  const std::string fire = "20 A\n1000\n";
  // Three units a poll: the last step ends three units past pixel 320 (232).
  const Case cases[] = {
      {"right", RingAndFieldMap, title + "953 RIGHT\n" + fire, "3", "64"},
      {"bottom", ColumnAndFieldMap, title + "718 DOWN\n" + fire, "64", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteTwoMaps(dir, c.map);
    // With seed 3 no disk lands in the ring.
    const std::string state = PlayForState(dir, WriteScript(dir, "script.txt", c.script), 3);
    const std::string player = StateAfter(state, "player");
    EXPECT_EQ(c.x, StateValue(player, "x"));
    EXPECT_EQ(c.y, StateValue(player, "y"));
    EXPECT_EQ("2", StateValue(player, "hp"));  // its shot came round
    EXPECT_EQ("<missing>", StateValue(StateAfter(state, "objects"), "16")) << state;
  }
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
