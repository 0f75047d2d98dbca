// Whole-game runs of the headless executable on maps made for each kind:
// the monsters arrive, fight, and the same run gives the same result.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "game/world/levels_file.h"
#include "headless/temp_dir.h"
#include "support/headless_run.h"

namespace {

const std::string kGame = std::string(ZV_BINARY_DIR) + "/game-headless";

// Opens the title menu with START and chooses NEW GAME with START, then
// holds A (the player fires along its row) or nothing.
std::string StartScript(bool fire) {
  return std::string("10\n4 START\n4\n4 START\n4\n") + (fire ? "100000 A\n" : "100000\n");
}

// An open arena with a few wall blocks, so that lines of sight are long but
// not endless; the player's start cell (1, 1) stays free.
std::unique_ptr<MapRecord> ArenaMap(const std::vector<uint8_t>& ids, uint8_t count) {
  auto map = std::make_unique<MapRecord>();
  for (int column = 0; column < 40; ++column) {
    for (int row = 0; row < 29; ++row) {
      const bool block = column % 8 == 4 && row % 7 == 3;
      map->tiles[column * 29 + row] = block ? 2 : 0;
    }
  }
  for (size_t i = 0; i < ids.size(); ++i) map->creatureIds[i] = ids[i];
  map->creatureCount = static_cast<uint8_t>(ids.size());
  map->minimumCreatures = count;
  map->startingCreatures = count;
  return map;
}

struct GameRun {
  int status = -1;
  std::string errors;
  std::string state;
};

GameRun RunGame(const TempDir& dir, const std::vector<uint8_t>& ids, uint8_t count, int frames,
                bool fire, int seed, const std::string& dump = "") {
  MapList maps;
  maps.push_back(ArenaMap(ids, count));
  EXPECT_TRUE(WriteMaps(maps, dir.File("maps.dat").c_str()));
  {
    std::ofstream script(dir.File("script.txt"));
    script << StartScript(fire);
  }
  // Every run starts from the same files: no settings, no high scores (a
  // game over that enters the table asks for letters, in its own place).
  std::remove(dir.File("zentravok.cfg").c_str());
  std::remove(dir.File("zentravok.scores").c_str());
  std::filesystem::remove_all(dir.File("zentravok-replays"));
  std::vector<std::string> arguments = {"--dir",    dir.Path(),
                                        "--input",  dir.File("script.txt"),
                                        "--frames", std::to_string(frames),
                                        "--seed",   std::to_string(seed),
                                        "--state",  dir.File("state.json")};
  if (!dump.empty()) {
    arguments.insert(arguments.end(), {"--dump", dump, "--dump-every", "250"});
  }
  const ProgramRun program = RunProgram(kGame, arguments);
  GameRun run;
  run.status = program.status;
  run.errors = program.errors;
  run.state = ReadWholeFile(dir.File("state.json"));
  return run;
}

// How many live objects of a kind the state lists.
int ObjectCount(const std::string& state, int kind) {
  std::smatch objects;
  if (!std::regex_search(state, objects, std::regex("\"objects\": \\{([^}]*)\\}"))) return -1;
  const std::string list = objects[1].str();
  std::smatch match;
  const std::regex entry("\"" + std::to_string(kind) + "\": (\\d+)");
  return std::regex_search(list, match, entry) ? std::stoi(match[1].str()) : 0;
}

TEST(MonstersHeadlessTest, EachKindArrivesInWavesAndRunsReproducibly) {
  for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 22}) {
    TempDir dir;
    const GameRun first = RunGame(dir, {static_cast<uint8_t>(kind)}, 12, 400, false, 5);
    ASSERT_EQ(first.status, 0) << kind << first.errors;
    EXPECT_GT(ObjectCount(first.state, kind), 0) << kind << "\n" << first.state;
    const GameRun second = RunGame(dir, {static_cast<uint8_t>(kind)}, 12, 400, false, 5);
    EXPECT_EQ(first.state, second.state) << kind;
  }
}

TEST(MonstersHeadlessTest, AllTenKindsFightReproduciblyFrameForFrame) {
  const std::vector<uint8_t> ids = {2, 3, 4, 5, 6, 8, 9, 10};
  TempDir dir;
  const std::string dumpA = dir.File("a");
  const std::string dumpB = dir.File("b");
  mkdir(dumpA.c_str(), 0755);
  mkdir(dumpB.c_str(), 0755);
  // Eight ids fit a map; the other two kinds share a second run below.
  const GameRun first = RunGame(dir, ids, 60, 2500, true, 9, dumpA);
  ASSERT_EQ(first.status, 0) << first.errors;
  const GameRun second = RunGame(dir, ids, 60, 2500, true, 9, dumpB);
  EXPECT_EQ(first.state, second.state);
  for (int frame = 250; frame <= 2500; frame += 250) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
    const std::string a = ReadWholeFile(dumpA + name);
    EXPECT_FALSE(a.empty()) << name;
    EXPECT_EQ(a, ReadWholeFile(dumpB + name)) << name;
  }
  const GameRun other = RunGame(dir, {12, 14, 3, 5}, 40, 2000, true, 9);
  ASSERT_EQ(other.status, 0) << other.errors;
  EXPECT_EQ(other.state, RunGame(dir, {12, 14, 3, 5}, 40, 2000, true, 9).state);
}

// Converting, swallowing, pulling, lasers, grenades and eggs in one arena,
// with the dummy as everybody's target.
TEST(MonstersHeadlessTest, TakersBombersAndTheDummyFightReproducibly) {
  const std::vector<uint8_t> ids = {0, 1, 7, 11, 13, 15, 22, 3};
  TempDir dir;
  const GameRun first = RunGame(dir, ids, 60, 3000, true, 11);
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_EQ(first.state, RunGame(dir, ids, 60, 3000, true, 11).state);
  // Faction B takes over such an arena in the end; the player has scored by
  // then and more than one kind is still about.
  int present = 0;
  for (int kind : ids) present += ObjectCount(first.state, kind) > 0 ? 1 : 0;
  EXPECT_GE(present, 2) << first.state;
  EXPECT_NE(StateValue(first.state, "score"), "0") << first.state;
}

}  // namespace
