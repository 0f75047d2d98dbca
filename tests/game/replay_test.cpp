// A button script is a replay: the same script, seed and files give the same
// game wherever the allocator happens to put the objects. Runs the heavy
// monster scene, where ties in the grid's cell order decide fights, under
// other allocator tunables, path lengths and environment sizes, and compares
// everything the runs leave behind byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/world/levels_file.h"
#include "headless/temp_dir.h"
#include "support/headless_run.h"
#include "tools/levels/map_text.h"

namespace {

const std::string kGame = std::string(ZV_BINARY_DIR) + "/game-headless";
const std::string kScene = std::string(ZV_SOURCE_DIR) + "/bench/scenes/monsters-heavy.map";

// Sets an environment variable for the programs started while it lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (previous) {
      setenv(name, previous->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name;
  std::optional<std::string> previous;
};

struct Way {
  const char* what;
  const char* tunables;     // GLIBC_TUNABLES for the run; empty: as the test has it
  size_t extraEnvironment;  // bytes of an extra environment variable
  size_t pathPadding;       // characters added to the run's folder and file names
};

TEST(ReplayTest, TheSameScriptPlaysTheSameWhereverObjectsLieInMemory) {
  TempDir dir;
  MapRecord scene;
  std::string error;
  ASSERT_TRUE(ParseMapText(ReadWholeFile(kScene), "monsters-heavy.map", scene, error)) << error;
  MapList maps;
  maps.push_back(std::make_unique<MapRecord>(scene));
  const std::string script = dir.File("script.txt");
  // Title menu, NEW GAME; the ship fires, turns into the crowd, dies and
  // comes back while the rooms fill up and fight.
  std::ofstream(script) << "10\n4 START\n4\n4 START\n4\n1200 A\n40 DOWN\n1200 A\n30 RIGHT A\n"
                           "4000 A\n40 UP\n4000 A\n";

  const Way ways[] = {
      {"as it is", "", 0, 0},
      {"no thread cache, longer paths", "glibc.malloc.tcache_count=0", 0, 120},
      {"one arena, no thread cache, a large environment",
       "glibc.malloc.arena_max=1:glibc.malloc.tcache_max=0", 120000, 37},
  };
  std::vector<std::string> outputs;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    const std::string padding(way.pathPadding, 'p');
    const std::string run = dir.File("run" + std::to_string(outputs.size()) + padding);
    const std::string out = run + "/out";
    ASSERT_TRUE(std::filesystem::create_directories(out));
    ASSERT_TRUE(WriteMaps(maps, (run + "/maps.dat").c_str()));
    std::optional<ScopedVariable> tunables, filler;
    if (way.tunables[0] != '\0') tunables.emplace("GLIBC_TUNABLES", way.tunables);
    if (way.extraEnvironment > 0)
      filler.emplace("ZV_FILLER", std::string(way.extraEnvironment, 'e'));
    const ProgramRun result =
        RunProgram(kGame, {"--dir", run, "--input", script, "--seed", "9", "--frames", "2400",
                           "--state", out + "/state" + padding + ".json", "--audio",
                           out + "/audio.wav", "--dump", run + "/frames", "--dump-every", "100"});
    ASSERT_EQ(0, result.status) << result.errors;
    // The file names carry the padding; their contents must not.
    std::filesystem::rename(out + "/state" + padding + ".json", out + "/state.json");
    outputs.push_back(run);
  }
  ASSERT_EQ(24u, FilesIn(outputs[0] + "/frames").size());
  const std::string state = ReadWholeFile(outputs[0] + "/out/state.json");
  EXPECT_NE("0", StateValue(state, "monsterCount"));  // the crowd is there to fight
  for (size_t i = 1; i < outputs.size(); ++i) {
    SCOPED_TRACE(ways[i].what);
    EXPECT_EQ(state, ReadWholeFile(outputs[i] + "/out/state.json"));
    EXPECT_TRUE(SameFiles(outputs[0] + "/out", outputs[i] + "/out"));
    EXPECT_TRUE(SameFiles(outputs[0] + "/frames", outputs[i] + "/frames"));
  }
}

}  // namespace
