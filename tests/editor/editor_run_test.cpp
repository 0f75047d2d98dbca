// Runs editor-headless with button scripts as a level designer would, and
// checks the maps file it leaves, the state it reports and when it ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "game/world/levels_file.h"
#include "headless/temp_dir.h"

namespace {

const std::string kEditor = std::string(ZV_BINARY_DIR) + "/editor-headless";
const std::string kScripts = std::string(ZV_SOURCE_DIR) + "/tests/scripts/";

struct EditorRun {
  int status = -1;
  std::string errors;
};

// `fileSizeLimit` (bytes, 0 = none) stands in for a full disk.
EditorRun RunEditor(const TempDir& dir, std::vector<std::string> arguments,
                    rlim_t fileSizeLimit = 0) {
  const std::string errorsPath = dir.Path() + "-stderr.txt";
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(kEditor.c_str()));
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  EditorRun run;
  const pid_t child = fork();
  if (child == 0) {
    const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nothing = open("/dev/null", O_RDWR);
    if (errors < 0 || nothing < 0) _exit(127);
    dup2(nothing, 0);
    dup2(nothing, 1);
    dup2(errors, 2);
    if (fileSizeLimit != 0) {
      // A write past the limit then fails with EFBIG instead of a signal.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit = {fileSizeLimit, fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int waitStatus = 0;
  if (child < 0 || waitpid(child, &waitStatus, 0) != child) return run;
  if (WIFEXITED(waitStatus)) run.status = WEXITSTATUS(waitStatus);
  std::ifstream in(errorsPath);
  run.errors.assign(std::istreambuf_iterator<char>(in), {});
  std::remove(errorsPath.c_str());
  return run;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string StateValue(const std::string& json, const std::string& key) {
  std::smatch match;
  const std::regex pattern("\"" + key + "\": (\\[[^\\]]*\\]|\"[^\"]*\"|[^,}]+)");
  return std::regex_search(json, match, pattern) ? match[1].str() : "<missing>";
}

// Two maps: map 0 with no creatures, minimum 20 and starting 40, a wall
// along its top row; map 1 with two creatures and ids beyond its count.
MapList TwoMaps() {
  MapList maps;
  auto first = std::make_unique<MapRecord>();
  first->minimumCreatures = 20;
  first->startingCreatures = 40;
  for (int c = 0; c < kMapColumns; ++c) first->tiles[TileIndex(c, 0)] = 3;
  auto second = std::make_unique<MapRecord>();
  second->minimumCreatures = 10;
  second->startingCreatures = 90;
  second->creatureCount = 2;
  const uint8_t ids[kCreatureSlots] = {13, 2, 7, 7, 7, 7, 7, 9};
  std::copy(ids, ids + kCreatureSlots, second->creatureIds);
  second->tiles[TileIndex(20, 14)] = 4;
  maps.push_back(std::move(first));
  maps.push_back(std::move(second));
  return maps;
}

std::vector<std::string> Script(const char* name) {
  return {"--input", kScripts + name};
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(EditorRunTest, PaintedAndSavedMapsAreWhatTheGameReads) {
  TempDir dir;
  const std::string file = dir.File("maps.dat");
  ASSERT_TRUE(WriteMaps(TwoMaps(), file.c_str()));
  const EditorRun run =
      RunEditor(dir, Join({"--dir", dir.Path(), "--state", dir.File("state.json")},
                          Script("editor_paint_save.txt")));
  ASSERT_EQ(0, run.status) << run.errors;

  MapList expected = TwoMaps();
  MapRecord& edited = *expected[0];
  edited.tiles[TileIndex(2, 2)] = 2;
  edited.creatureCount = 1;
  edited.creatureIds[0] = 4;
  edited.minimumCreatures = 30;
  MapList read;
  ASSERT_TRUE(ReadMaps(read, file.c_str()));
  EXPECT_EQ(EncodeMaps(expected), EncodeMaps(read));
  EXPECT_EQ(EncodeMaps(expected).size(), ReadText(file).size());
  EXPECT_EQ((std::vector<std::string>{"maps.dat", "state.json"}), [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }());  // no temporary file left behind

  // Every key of the state summary, in its place.
  const std::string state = ReadText(dir.File("state.json"));
  const std::regex layout(
      "\\{\"program\": \"editor\", \"mapCount\": 2, \"currentMap\": 0, \"cursorColumn\": 28, "
      "\"cursorRow\": 29, \"wallKind\": 2, \"slotIds\": \\[4, -1, -1, -1, -1, -1, -1, -1\\], "
      "\"minimumCreatures\": 30, \"startingCreatures\": 40, \"menuOpen\": true, \"menuKind\": 0, "
      "\"pickerOpen\": false, \"message\": \"MAPS SAVED\"[,}][^]*");
  EXPECT_TRUE(std::regex_match(state, layout)) << state;
  EXPECT_EQ("0", StateValue(state, "menuSelected"));  // back on RESUME EDITING
}

TEST(EditorRunTest, ExitEditorEndsTheRunWithoutSaving) {
  TempDir dir;
  const std::string file = dir.File("maps.dat");
  ASSERT_TRUE(WriteMaps(TwoMaps(), file.c_str()));
  const std::string before = ReadText(file);
  const EditorRun run = RunEditor(
      dir,
      Join({"--dir", dir.Path(), "--state", dir.File("state.json")}, Script("editor_exit.txt")));
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_EQ(before, ReadText(file));
  const std::string state = ReadText(dir.File("state.json"));
  EXPECT_EQ("0", StateValue(state, "cursorRow")) << state;  // the last steps never ran
}

TEST(EditorRunTest, WithoutMapsFileOnlyExitIsOffered) {
  TempDir dir;
  // 13 frames: DOWN, UP and SELECT pressed and let go, START pressed but held.
  EditorRun run = RunEditor(dir, Join({"--dir", dir.Path(), "--frames", "13", "--state",
                                       dir.File("waiting.json"), "--dump", dir.File("frames")},
                                      Script("editor_load_error.txt")));
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string waiting = ReadText(dir.File("waiting.json"));
  EXPECT_EQ("0", StateValue(waiting, "mapCount"));
  EXPECT_EQ("true", StateValue(waiting, "menuOpen"));
  EXPECT_EQ("1", StateValue(waiting, "menuKind"));
  EXPECT_EQ("0", StateValue(waiting, "menuSelected"));
  EXPECT_EQ("\"ERROR LOADING MAPS.DAT\"", StateValue(waiting, "message"));

  run = RunEditor(dir, Join({"--dir", dir.Path(), "--state", dir.File("left.json"), "--dump",
                             dir.File("frames")},
                            Script("editor_load_error.txt")));
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_EQ("false", StateValue(ReadText(dir.File("left.json")), "menuOpen"));
  // It left on the frame START was let go: 14 frames, not the script's 44.
  EXPECT_TRUE(std::filesystem::exists(dir.File("frames/frame-000014.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("frames/frame-000015.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("maps.dat")));
}

TEST(EditorRunTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
  TempDir dir;
  const std::string file = dir.File("maps.dat");
  ASSERT_TRUE(WriteMaps(TwoMaps(), file.c_str()));
  const std::string before = ReadText(file);
  // The disk takes 1024 bytes of a file at most: the file of two maps
  // (2343 bytes) can be read but not written again.
  const EditorRun run = RunEditor(
      dir,
      Join({"--dir", dir.Path(), "--state", dir.File("state.json")}, Script("editor_save.txt")),
      1024);
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string state = ReadText(dir.File("state.json"));
  EXPECT_EQ("\"ERROR SAVING MAPS.DAT\"", StateValue(state, "message")) << state;
  EXPECT_EQ(before, ReadText(file));
  EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(dir.Path()),
                             std::filesystem::directory_iterator()));
}

}  // namespace
