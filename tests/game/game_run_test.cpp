// Runs game-headless with button scripts on small crafted maps, as a player
// would, and checks the state it leaves and the frames it shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "game/world/levels_file.h"
#include "headless/temp_dir.h"

namespace {

const std::string kGame = std::string(ZV_BINARY_DIR) + "/game-headless";
const std::string kScripts = std::string(ZV_SOURCE_DIR) + "/tests/scripts/";

struct GameRun {
  int status = -1;
  std::string errors;
};

GameRun RunGame(const TempDir& dir, std::vector<std::string> arguments) {
  const std::string errorsPath = dir.File("stderr.txt");
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(kGame.c_str()));
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  GameRun run;
  const pid_t child = fork();
  if (child == 0) {
    const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nothing = open("/dev/null", O_RDWR);
    if (errors < 0 || nothing < 0) _exit(127);
    dup2(nothing, 0);
    dup2(nothing, 1);
    dup2(errors, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int waitStatus = 0;
  if (child < 0 || waitpid(child, &waitStatus, 0) != child) return run;
  if (WIFEXITED(waitStatus)) run.status = WEXITSTATUS(waitStatus);
  std::ifstream in(errorsPath);
  run.errors.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first value of a key in the state object, as written.
std::string StateValue(const std::string& json, const std::string& key) {
  std::smatch match;
  const std::regex pattern("\"" + key + "\": ([^,}]+)");
  return std::regex_search(json, match, pattern) ? match[1].str() : "<missing>";
}

// The part of the state after a key, so that keys of the same name in two
// objects can be told apart.
std::string After(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\"");
  return at == std::string::npos ? std::string() : json.substr(at);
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

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(GameRunTest, FiveDisksCompleteTheLevelAndStartWaitsForTheNext) {
  TempDir dir;
  WriteTwoMaps(dir, RingMap);
  // Round the ring once: the six disks all lie in it.
  const GameRun run =
      RunGame(dir, {"--dir", dir.Path(), "--seed", "1", "--input", kScripts + "game_ring_right.txt",
                    "--state", dir.File("before.json")});
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string before = ReadText(dir.File("before.json"));
  EXPECT_EQ("0", StateValue(before, "level"));
  EXPECT_EQ("5", StateValue(After(before, "player"), "disks"));  // waiting for START

  const GameRun full =
      RunGame(dir, {"--dir", dir.Path(), "--seed", "1", "--input",
                    kScripts + "game_complete_level.txt", "--state", dir.File("after.json")});
  ASSERT_EQ(0, full.status) << full.errors;
  const std::string after = ReadText(dir.File("after.json"));
  EXPECT_EQ("1", StateValue(after, "level"));
  EXPECT_EQ("1", StateValue(after, "currentMap"));
  const std::string player = After(after, "player");
  EXPECT_EQ("0", StateValue(player, "disks"));
  EXPECT_EQ("3", StateValue(player, "lives"));
  EXPECT_EQ("64", StateValue(player, "x"));
  EXPECT_EQ("6", StateValue(After(after, "objects"), "23"));
}

TEST(GameRunTest, OwnShotsRoundTheRingCostALifeAndThePlayerReturns) {
  TempDir dir;
  WriteTwoMaps(dir, RingAndFieldMap);
  // With seed 2 no disk lands in the ring, so the shots come round.
  const GameRun run =
      RunGame(dir, {"--dir", dir.Path(), "--seed", "2", "--input", kScripts + "game_own_shots.txt",
                    "--state", dir.File("state.json")});
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string state = ReadText(dir.File("state.json"));
  EXPECT_EQ("false", StateValue(state, "gameOver"));
  const std::string player = After(state, "player");
  EXPECT_EQ("true", StateValue(player, "present"));
  EXPECT_EQ("2", StateValue(player, "lives"));
  EXPECT_EQ("3", StateValue(player, "hp"));
  EXPECT_EQ("5000", StateValue(player, "score"));  // its own score value
  EXPECT_EQ("64", StateValue(player, "x"));
  EXPECT_EQ("64", StateValue(player, "y"));
  EXPECT_EQ("1", StateValue(After(state, "objects"), "21"));
}

TEST(GameRunTest, SameScriptAndSeedGiveTheSameFrames) {
  TempDir dir;
  WriteTwoMaps(dir, RingAndFieldMap);
  for (const char* name : {"first", "second"}) {
    const GameRun run = RunGame(
        dir, {"--dir", dir.Path(), "--seed", "5", "--input", kScripts + "game_own_shots.txt",
              "--frames", "600", "--dump", dir.File(name), "--dump-every", "25"});
    ASSERT_EQ(0, run.status) << run.errors;
  }
  const std::vector<std::string> frames = FilesIn(dir.File("first"));
  ASSERT_EQ(24u, frames.size());
  ASSERT_EQ(frames, FilesIn(dir.File("second")));
  for (const std::string& frame : frames) {
    EXPECT_TRUE(ReadText(dir.File("first/" + frame)) == ReadText(dir.File("second/" + frame)))
        << frame;
  }
  EXPECT_FALSE(ReadText(dir.File("first/" + frames[4])) ==
               ReadText(dir.File("first/" + frames[20])));
}

TEST(GameRunTest, StateSummaryHasEveryKey) {
  TempDir dir;
  WriteTwoMaps(dir, RingAndFieldMap);
  const GameRun run = RunGame(dir, {"--dir", dir.Path(), "--input", kScripts + "game_pause.txt",
                                    "--state", dir.File("state.json")});
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string state = ReadText(dir.File("state.json"));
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
  const GameRun run =
      RunGame(dir, {"--dir", dir.Path(), "--frames", "50", "--state", dir.File("state.json")});
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string state = ReadText(dir.File("state.json"));
  EXPECT_EQ("-1", StateValue(state, "currentMap"));
  // Two of the fifty presented frames are the black ones before play.
  EXPECT_EQ("48", StateValue(state, "frameCount"));
  EXPECT_EQ("true", StateValue(After(state, "player"), "present"));
}

}  // namespace
