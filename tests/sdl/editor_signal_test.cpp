// The desktop programs as a person starts and stops them: the command line,
// and SIGTERM and SIGINT ending the editor in a child process, with unsaved
// maps kept beside the levels file and the levels file itself untouched.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_main.h"
#include "editor/editor_seam.h"
#include "editor/map_list.h"
#include "headless/temp_dir.h"
#include "platform/backends/sdl/desktop.h"
#include "platform/levels_path.h"
#include "platform/program.h"
#include "support/headless_run.h"

namespace {

const std::string kEditor = std::string(ZV_BINARY_DIR) + "/editor";
const std::string kGame = std::string(ZV_BINARY_DIR) + "/game";

MapList OneMap() {
  MapList maps;
  maps.push_back(std::make_unique<MapRecord>());
  maps[0]->minimumCreatures = 30;
  maps[0]->startingCreatures = 50;
  return maps;
}

struct Ended {
  bool bySignal = false;
  int signal = 0;
  std::string errors;
};

// Waits for the child, reading its stderr; a child still there after half a
// minute is stopped and counts as not ended by its signal.
Ended WaitFor(pid_t child, int errors) {
  Ended ended;
  fcntl(errors, F_SETFL, O_NONBLOCK);
  int status = 0;
  for (int waited = 0; waited < 30000; ++waited) {
    char buffer[256];
    ssize_t got;
    while ((got = read(errors, buffer, sizeof buffer)) > 0) ended.errors.append(buffer, got);
    if (waitpid(child, &status, WNOHANG) == child) {
      while ((got = read(errors, buffer, sizeof buffer)) > 0) ended.errors.append(buffer, got);
      ended.bySignal = WIFSIGNALED(status);
      ended.signal = ended.bySignal ? WTERMSIG(status) : 0;
      return ended;
    }
    usleep(1000);
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return ended;
}

// The editor's loop in a child: the maps of `file`, with one wall painted
// through the mouse when `change` is set. The child says when it is ready,
// then pumps events until a signal ends it.
pid_t StartEditorChild(const std::string& file, bool change, int* ready, int* errors) {
  int readyPipe[2];
  int errorPipe[2];
  if (pipe(readyPipe) != 0 || pipe(errorPipe) != 0) return -1;
  const pid_t child = fork();
  if (child != 0) {
    close(readyPipe[1]);
    close(errorPipe[1]);
    *ready = readyPipe[0];
    *errors = errorPipe[0];
    return child;
  }
  dup2(errorPipe[1], STDERR_FILENO);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (!desktop::OpenDesktop(ThisProgram())) _exit(3);
  NameLevelsFile(file.c_str());
  EditorState& state = TheEditorState();
  if (!StartEditing(state, file.c_str())) _exit(4);
  EditorSeam seam(state);
  OfferEditingSeam(&seam);
  if (change) {
    seam.PointerPressed(5 * 8, 6 * 8, false);
    seam.PointerReleased(5 * 8, 6 * 8, false);
  }
  if (write(readyPipe[1], "r", 1) != 1) _exit(5);
  for (;;) {
    desktop::PumpEvents();
    usleep(1000);
  }
}

TEST(EditorSignals, EndTheEditorKeepingUnsavedMapsBesideTheLevelsFile) {
  for (const int number : {SIGTERM, SIGINT}) {
    for (const bool change : {true, false}) {
      SCOPED_TRACE(testing::Message() << "signal " << number << (change ? ", unsaved" : ""));
      TempDir dir;
      const std::string file = dir.File("maps.dat");
      ASSERT_TRUE(WriteMaps(OneMap(), file.c_str()));
      const std::string before = ReadWholeFile(file);
      // An earlier recovery is never written over.
      ASSERT_TRUE(WriteMaps(OneMap(), (file + ".recovered").c_str()));
      int ready = -1;
      int errors = -1;
      const pid_t child = StartEditorChild(file, change, &ready, &errors);
      ASSERT_GT(child, 0);
      char byte = 0;
      ASSERT_EQ(1, read(ready, &byte, 1));
      kill(child, number);
      const Ended ended = WaitFor(child, errors);
      close(ready);
      close(errors);

      EXPECT_TRUE(ended.bySignal) << ended.errors;
      EXPECT_EQ(number, ended.signal);
      EXPECT_EQ(before, ReadWholeFile(file));
      EXPECT_EQ(before, ReadWholeFile(file + ".recovered"));
      const std::string recovery = file + ".recovered-2";
      if (!change) {
        EXPECT_FALSE(std::filesystem::exists(recovery));
        EXPECT_EQ("", ended.errors);
        continue;
      }
      MapList expected = OneMap();
      expected[0]->tiles[TileIndex(5, 6)] = 1;
      MapList kept;
      ASSERT_TRUE(ReadMaps(kept, recovery.c_str()));
      EXPECT_EQ(EncodeMaps(expected), EncodeMaps(kept));
      EXPECT_NE(std::string::npos, ended.errors.find(recovery)) << ended.errors;
    }
  }
}

// The real program, started with SIGTERM already waiting: it must end, where
// it once only opened its menu.
TEST(EditorSignals, TheEditorProgramEndsOnSigterm) {
  TempDir dir;
  const std::string file = dir.File("levels.dat");
  ASSERT_TRUE(WriteMaps(OneMap(), file.c_str()));
  const std::string before = ReadWholeFile(file);
  int errorPipe[2];
  ASSERT_EQ(0, pipe(errorPipe));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(errorPipe[1], STDERR_FILENO);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);
    raise(SIGTERM);
    execl(kEditor.c_str(), "editor", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(errorPipe[1]);
  const Ended ended = WaitFor(child, errorPipe[0]);
  close(errorPipe[0]);
  EXPECT_TRUE(ended.bySignal) << ended.errors;
  EXPECT_EQ(SIGTERM, ended.signal);
  EXPECT_EQ(before, ReadWholeFile(file));
  EXPECT_EQ((std::vector<std::string>{"levels.dat"}), FilesIn(dir.Path()));
}

TEST(DesktopCommandLine, MistakesAreReportedBeforeAWindowOpens) {
  TempDir dir;
  const struct {
    const std::string* program;
    std::vector<std::string> arguments;
    int status;
    const char* mentions;
  } cases[] = {
      {&kEditor, {"--fullscreen"}, 2, "--fullscreen"},
      {&kEditor, {"a.dat", "b.dat"}, 2, "only one"},
      {&kGame, {dir.File("missing.dat")}, 1, "missing.dat"},
      {&kGame, {dir.Path()}, 1, dir.Path().c_str()},  // a folder is no levels file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mentions);
    const ProgramRun run = RunProgram(*c.program, c.arguments);
    EXPECT_EQ(c.status, run.status);
    EXPECT_NE(std::string::npos, run.errors.find(c.mentions)) << run.errors;
  }
  const ProgramRun help = RunProgram(kEditor, {"--help"});
  EXPECT_EQ(0, help.status);
}

}  // namespace
