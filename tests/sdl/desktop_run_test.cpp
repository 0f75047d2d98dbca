// The desktop programs as a user meets them, on SDL's dummy video driver:
// window events pushed at given frames through SDL's own queue
// (ZV_SMOKE_EVENTS), the state summary written at given frames, and the
// window closed from a given frame on (ZV_SMOKE_FRAMES).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless/temp_dir.h"
#include "support/headless_run.h"

namespace {

const std::string kBuild = ZV_BINARY_DIR;

struct DesktopRun {
  ProgramRun run;
  std::vector<std::string> states;  // one summary per "state" step, in order
};

// Runs a desktop program in `dir` with an event script, closing its window
// from frame `closeAt` on.
DesktopRun RunDesktop(const std::string& program, const TempDir& dir, const std::string& events,
                      int closeAt, const char* audioDriver = "dummy",
                      const std::vector<std::string>& arguments = {}) {
  const std::string script = dir.File("events.txt");
  std::ofstream(script) << events;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", audioDriver, 1);
  setenv("ZV_SMOKE_FRAMES", std::to_string(closeAt).c_str(), 1);
  setenv("ZV_SMOKE_EVENTS", script.c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
  const std::string here = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  DesktopRun result;
  result.run = RunProgram(kBuild + "/" + program, arguments);
  std::filesystem::current_path(here);
  std::istringstream lines(ReadWholeFile(dir.File("state.json")));
  for (std::string line; std::getline(lines, line);) result.states.push_back(line);
  return result;
}

void CopyLevels(const TempDir& dir) {
  std::filesystem::copy_file(kBuild + "/maps.dat", dir.File("maps.dat"));
}

std::vector<std::string> Values(const DesktopRun& run, const std::string& key) {
  std::vector<std::string> values;
  for (const std::string& state : run.states) values.push_back(StateValue(state, key));
  return values;
}

using Words = std::vector<std::string>;

TEST(DesktopGame, EscapeInTheTitleMenuResumesTheTutorialAndNeverQuits) {
  TempDir dir;
  CopyLevels(dir);
  const DesktopRun run = RunDesktop("game", dir,
                                    "60 tap Return        # the title menu opens on the release\n"
                                    "70 state state.json\n"
                                    "75 tap Up            # QUIT highlighted\n"
                                    "85 tap Escape        # RESUME TUTORIAL, not QUIT\n"
                                    "95 state state.json\n"
                                    "100 tap Escape       # opens the title menu\n"
                                    "110 state state.json\n",
                                    120);
  EXPECT_EQ(run.run.status, 0) << run.run.errors;
  EXPECT_EQ(Values(run, "paused"), (Words{"true", "false", "true"}));
  EXPECT_EQ(Values(run, "tutorialMode"), (Words{"true", "true", "true"}));
}

TEST(DesktopGame, InALevelFocusLossPausesAndEscapeNeverCostsTheRun) {
  TempDir dir;
  CopyLevels(dir);
  // The game polls twice per frame and its menus read the buttons once, so
  // menu keys are held across a few frames, as a person holds them.
  const DesktopRun run = RunDesktop("game", dir,
                                    "40 tap Return        # the title menu\n"
                                    "50 tap Return        # NEW GAME\n"
                                    "100 state state.json\n"
                                    "105 focus-lost\n"
                                    "110 state state.json\n"
                                    "115 tap Escape       # RESUME GAME\n"
                                    "125 state state.json\n"
                                    "130 tap Escape       # the pause menu\n"
                                    "140 state state.json\n"
                                    "145 down Up          # QUIT highlighted\n"
                                    "148 up Up\n"
                                    "155 tap Escape       # RESUME GAME, not QUIT\n"
                                    "165 state state.json\n"
                                    "170 down Left Alt    # full screen, and no START\n"
                                    "171 down Return\n"
                                    "173 up Left Alt\n"
                                    "176 up Return\n"
                                    "185 state state.json\n"
                                    "190 minimise\n"
                                    "200 state state.json\n",
                                    210);
  EXPECT_EQ(run.run.status, 0) << run.run.errors;
  EXPECT_EQ(Values(run, "tutorialMode"), Words(7, "false"));
  EXPECT_EQ(Values(run, "paused"),
            (Words{"false", "true", "false", "true", "false", "false", "true"}));
  EXPECT_EQ(Values(run, "level"), Words(7, "0"));
  // QUIT saves the settings; the window's close did that at the end only.
  EXPECT_TRUE(std::filesystem::exists(dir.File("zentravok.cfg")));
}

TEST(DesktopGame, AGamePlayedInTheWindowIsRecordedAndProvenOnTheHeadlessConsole) {
  TempDir dir;
  CopyLevels(dir);
  // Keys, a focus loss that pauses, Escape that resumes, and the window
  // closed in play: every poll's buttons and requests go into the recording.
  const DesktopRun run = RunDesktop("game", dir,
                                    "40 tap Return        # the title menu\n"
                                    "50 tap Return        # NEW GAME\n"
                                    "80 down Right\n"
                                    "82 down Space\n"
                                    "140 up Right\n"
                                    "141 down Up\n"
                                    "190 up Up\n"
                                    "191 down Left\n"
                                    "230 up Space\n"
                                    "231 focus-lost\n"
                                    "240 tap Escape       # RESUME GAME\n"
                                    "250 tap Space\n"
                                    "280 up Left\n"
                                    "290 state state.json\n",
                                    300);
  ASSERT_EQ(run.run.status, 0) << run.run.errors;
  const std::string replay = dir.File("zentravok-replays/last.zvr");
  ASSERT_TRUE(std::filesystem::exists(replay));
  const ProgramRun proven =
      RunProgram(kBuild + "/game-headless", {"--dir", dir.Path(), "--replay", replay});
  EXPECT_EQ(proven.status, 0) << proven.errors;
  const ProgramRun verified =
      RunProgram(kBuild + "/zv-replay", {"verify", "--levels", dir.File("maps.dat"), replay});
  EXPECT_EQ(verified.status, 0) << verified.errors;
}

TEST(DesktopGame, WithoutASoundDeviceItPlaysSilentAfterOneLine) {
  TempDir dir;
  CopyLevels(dir);
  const DesktopRun run =
      RunDesktop("game", dir, "90 state state.json\n", 100, "no-such-sound-driver");
  EXPECT_EQ(run.run.status, 0);
  EXPECT_EQ(std::count(run.run.errors.begin(), run.run.errors.end(), '\n'), 1) << run.run.errors;
  EXPECT_NE(run.run.errors.find("game: no sound output"), std::string::npos) << run.run.errors;
  EXPECT_NE(run.run.errors.find("playing silent"), std::string::npos);
  EXPECT_EQ(Values(run, "tutorialMode"), Words{"true"});
}

TEST(DesktopGame, WithoutMapsDatItSaysWhatItLookedFor) {
  TempDir dir;
  const DesktopRun run = RunDesktop("game", dir, "", 30);
  EXPECT_EQ(run.run.status, 0);
  EXPECT_EQ(std::count(run.run.errors.begin(), run.run.errors.end(), '\n'), 1) << run.run.errors;
  EXPECT_NE(run.run.errors.find("game: no " + dir.File("maps.dat")), std::string::npos)
      << run.run.errors;
}

TEST(DesktopGame, ALevelsFileThatIsNoFileIsRefusedWithoutWaiting) {
  TempDir dir;
  const std::string fifo = dir.File("pipe.dat");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("folder.dat"));
  for (const std::string& path : {fifo, dir.File("folder.dat")}) {
    SCOPED_TRACE(path);
    // Nobody writes to the FIFO: a program that opened it to read would wait.
    const DesktopRun run = RunDesktop("game", dir, "", 30, "dummy", {path});
    EXPECT_EQ(run.run.status, 1);
    EXPECT_NE(run.run.errors.find("game: cannot read " + path + ": "), std::string::npos)
        << run.run.errors;
  }
}

TEST(DesktopEditor, EscapeOpensTheMenuAndLeavesItWithoutChoosing) {
  TempDir dir;
  CopyLevels(dir);
  const DesktopRun run = RunDesktop("editor", dir,
                                    "20 tap Escape        # the menu\n"
                                    "30 state state.json\n"
                                    "35 tap Up            # EXIT EDITOR highlighted\n"
                                    "45 tap Escape        # RESUME EDITING, not EXIT\n"
                                    "55 state state.json\n",
                                    70);
  EXPECT_EQ(run.run.status, 0) << run.run.errors;
  EXPECT_EQ(Values(run, "menuOpen"), (Words{"true", "false"}));
  EXPECT_EQ(run.run.errors, "");
}

TEST(DesktopEditor, WithoutMapsDatEscapeLeavesTheOneItemMenuOpen) {
  TempDir dir;
  const DesktopRun run = RunDesktop("editor", dir,
                                    "20 tap Escape\n"
                                    "30 state state.json\n",
                                    40);
  EXPECT_EQ(run.run.status, 0);
  EXPECT_EQ(Values(run, "menuOpen"), Words{"true"});
  EXPECT_EQ(run.run.errors.rfind("editor: no " + dir.File("maps.dat"), 0), 0u) << run.run.errors;
  EXPECT_EQ(std::count(run.run.errors.begin(), run.run.errors.end(), '\n'), 1);
}

}  // namespace
