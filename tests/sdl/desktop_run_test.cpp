// The desktop programs as a user meets them, on SDL's dummy video driver:
// window events pushed at given frames through SDL's own queue
// (ZV_SMOKE_EVENTS), the state summary written at given frames, and the
// window closed from a given frame on (ZV_SMOKE_FRAMES).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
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

TEST(DesktopGame, AScoringGameInTheWindowIsRecordedWithItsScoreAndProven) {
  // The events tools/record-desktop-replay plays for the fixture the other
  // builds prove, on its levels (a cell full of monsters), the window closed
  // while the ship is still firing or dying.
  const std::string fixture = std::string(ZV_SOURCE_DIR) + "/tests/replays/desktop";
  TempDir dir;
  const ProgramRun packed =
      RunProgram(kBuild + "/zv-levels", {"pack", fixture + "/levels", "-o", dir.File("maps.dat")});
  ASSERT_EQ(packed.status, 0) << packed.errors;
  const DesktopRun run = RunDesktop(
      "game", dir, ReadWholeFile(fixture + "/events.txt") + "790 state state.json\n", 800);
  ASSERT_EQ(run.run.status, 0) << run.run.errors;
  ASSERT_EQ(run.states.size(), 1u);
  const std::string score = StateValue(StateAfter(run.states[0], "player"), "score");
  EXPECT_GT(std::atoi(score.c_str()), 0) << run.states[0];
  const std::string replay = dir.File("zentravok-replays/last.zvr");
  const ProgramRun proven =
      RunProgram(kBuild + "/game-headless", {"--dir", dir.Path(), "--replay", replay});
  // It exits 1 unless the game reaches the score and level recorded.
  EXPECT_EQ(proven.status, 0) << proven.errors;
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

TEST(DesktopGame, TapsShorterThanAPollCountInThePauseMenu) {
  TempDir dir;
  CopyLevels(dir);
  // Each tap is pressed and let go before the game's next poll, the one
  // after the frame is shown, on which the pause menu does not look.
  const DesktopRun run = RunDesktop("game", dir,
                                    "40 tap Return        # the title menu\n"
                                    "50 tap Return        # NEW GAME\n"
                                    "100 tap Escape       # the pause menu\n"
                                    "105 state state.json\n"
                                    "110 tap Down         # NEW GAME\n"
                                    "114 tap Down         # SETTINGS\n"
                                    "118 tap Down         # QUIT\n"
                                    "122 tap Return       # quits\n"
                                    "140 state state.json\n",
                                    300);
  EXPECT_EQ(run.run.status, 0) << run.run.errors;
  EXPECT_EQ(Values(run, "paused"), Words{"true"});  // ended before frame 140
  EXPECT_TRUE(std::filesystem::exists(dir.File("zentravok.cfg")));
}

// The presents logged by ZV_PRESENT_LOG: when, in ms, and the shown frame's
// number (the event script's frame numbers).
struct Present {
  double ms;
  long frame;
};

std::vector<Present> ReadPresents(const std::string& path) {
  std::vector<Present> presents;
  std::istringstream lines(ReadWholeFile(path));
  unsigned long long micros = 0;
  long frame = 0;
  while (lines >> micros >> frame) presents.push_back({micros / 1000.0, frame});
  return presents;
}

// The spacing, in ms, of the presents of frames first..last.
std::vector<double> Spacings(const std::vector<Present>& presents, long first, long last) {
  std::vector<double> spacings;
  const Present* previous = nullptr;
  for (const Present& present : presents) {
    if (present.frame < first || present.frame > last) continue;
    if (previous != nullptr) spacings.push_back(present.ms - previous->ms);
    previous = &present;
  }
  return spacings;
}

TEST(DesktopGame, APauseMenuLeftAloneIsPresentedTenTimesASecondAndPlayAtEveryRefresh) {
  TempDir dir;
  CopyLevels(dir);
  // Frames come every 13 ms: the menu is left alone from frame 150 (a
  // quarter second after Escape) to 419 and from 460 to 599, about 3.5 and
  // 1.8 s; play resumes at 600. (A frame at which a key comes may be
  // presented at once: the key is read while that frame waits.)
  setenv("ZV_PRESENT_LOG", dir.File("presents").c_str(), 1);
  const DesktopRun run = RunDesktop("game", dir,
                                    "40 tap Return        # the title menu\n"
                                    "50 tap Return        # NEW GAME\n"
                                    "120 tap Escape       # the pause menu\n"
                                    "130 state state.json\n"
                                    "420 tap Down         # NEW GAME highlighted\n"
                                    "600 tap Escape       # RESUME GAME\n"
                                    "610 state state.json\n",
                                    800);
  unsetenv("ZV_PRESENT_LOG");
  ASSERT_EQ(run.run.status, 0) << run.run.errors;
  EXPECT_EQ(Values(run, "paused"), (Words{"true", "false"}));
  const std::vector<Present> presents = ReadPresents(dir.File("presents"));
  ASSERT_FALSE(presents.empty());

  // Left alone, the menu is presented a tenth of a second apart or more (a
  // loaded machine may only make it later), and still often enough that its
  // highlight is seen to pulse.
  for (const auto& still : {std::pair<long, long>{150, 419}, {460, 599}}) {
    const std::vector<double> spacings = Spacings(presents, still.first, still.second);
    const double seconds = (still.second - still.first) * 0.013;
    EXPECT_GE(spacings.size(), static_cast<size_t>(seconds * 10 / 2))
        << "frames " << still.first << ".." << still.second;
    if (spacings.empty()) continue;
    EXPECT_GE(*std::min_element(spacings.begin(), spacings.end()), 99.9)
        << "frames " << still.first << ".." << still.second;
  }
  // What the user does in the menu shows at the next refresh: the frames
  // after the tap are presented at the display's rate again.
  const std::vector<double> acting = Spacings(presents, 421, 440);
  EXPECT_GE(acting.size(), 4u);
  EXPECT_LT(*std::min_element(acting.begin(), acting.end()), 40.0);
  // In play again every refresh shows the newest frame: about 60 a second,
  // against 10 a second or fewer with the menu left alone.
  EXPECT_GE(Spacings(presents, 620, 780).size(), 60u);
}

TEST(DesktopGame, OnePressOfAVolumeButtonIsAStepOneHears) {
  TempDir dir;
  CopyLevels(dir);
  const DesktopRun run = RunDesktop("game", dir,
                                    "30 state state.json\n"
                                    "40 tap -\n"
                                    "80 state state.json\n"
                                    "90 tap Keypad -\n"
                                    "130 state state.json\n"
                                    "140 tap Keypad +\n"
                                    "180 state state.json\n",
                                    190);
  EXPECT_EQ(run.run.status, 0) << run.run.errors;
  const Words volumes = Values(run, "soundVolume");
  ASSERT_EQ(volumes.size(), 4u);
  EXPECT_EQ(std::stoi(volumes[0]) - std::stoi(volumes[1]), 32) << volumes[0] << " " << volumes[1];
  EXPECT_EQ(std::stoi(volumes[1]) - std::stoi(volumes[2]), 32);
  EXPECT_EQ(std::stoi(volumes[3]) - std::stoi(volumes[2]), 32);
}

std::string DesktopSettingsFile(const TempDir& dir) {
  return dir.File("config/zentravok/desktop.cfg");
}

TEST(DesktopGame, TheControlsPageGivesAButtonAKeyAndKeepsIt) {
  TempDir dir;
  CopyLevels(dir);
  std::string events =
      "40 tap Return        # the title menu\n"
      "50 tap Down\n"
      "54 tap Down          # SETTINGS\n"
      "58 tap Return\n"
      "70 tap F2            # CONTROLS\n";
  for (int i = 0; i < 8; ++i) events += std::to_string(72 + i) + " tap Down\n";  // A
  events +=
      "82 tap Return\n"
      "84 tap K             # K fires\n"
      "86 tap Up            # DOWN RIGHT\n"
      "88 tap Backspace     # has no key\n"
      "90 tap Escape        # the page closes, the settings page stays\n"
      "100 state state.json\n";
  const DesktopRun run = RunDesktop("game", dir, events, 110);
  EXPECT_EQ(run.run.status, 0) << run.run.errors;
  EXPECT_EQ(run.run.errors, "");
  // Escape closed the page only: the title menu did not resume the tutorial's play.
  EXPECT_EQ(Values(run, "tutorialMode"), Words{"true"});
  const std::string text = ReadWholeFile(DesktopSettingsFile(dir));
  EXPECT_NE(text.find("\na keys Space ControlLeft a k\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\ndown-right keys\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nup keys ArrowUp Numpad8\n"), std::string::npos) << text;
}

TEST(DesktopGame, NothingChangedNothingWritten) {
  TempDir dir;
  CopyLevels(dir);
  const DesktopRun run = RunDesktop("game", dir, "", 20);
  EXPECT_EQ(run.run.status, 0) << run.run.errors;
  EXPECT_FALSE(std::filesystem::exists(DesktopSettingsFile(dir)));
}

TEST(DesktopGame, ADamagedDesktopSettingsFileGivesTheDefaultsAfterOneLine) {
  TempDir dir;
  CopyLevels(dir);
  std::filesystem::create_directories(dir.File("config/zentravok"));
  const std::string damaged = "zentravok-desktop 1\na keys Space\nvsync sometimes\n";
  std::ofstream(DesktopSettingsFile(dir)) << damaged;
  // Space is A by default only: it starts the title menu's NEW GAME as the
  // defaults say, not as the damaged file would.
  const DesktopRun run =
      RunDesktop("game", dir, "40 tap Return\n50 tap Return\n90 state state.json\n", 100);
  EXPECT_EQ(run.run.status, 0);
  EXPECT_EQ(std::count(run.run.errors.begin(), run.run.errors.end(), '\n'), 1) << run.run.errors;
  EXPECT_NE(run.run.errors.find("desktop.cfg: line 3: vsync is neither on nor off: using the "
                                "default window and controls"),
            std::string::npos)
      << run.run.errors;
  EXPECT_EQ(Values(run, "tutorialMode"), Words{"false"});
  EXPECT_EQ(ReadWholeFile(DesktopSettingsFile(dir)), damaged);
}

TEST(DesktopGame, WithoutADisplayItSaysSoInOneLine) {
  TempDir dir;
  const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};
  std::vector<std::pair<std::string, std::string>> kept;
  for (const char* name : names) {
    if (const char* value = std::getenv(name)) kept.emplace_back(name, value);
    unsetenv(name);
  }
  const ProgramRun run = RunProgram(kBuild + "/game", {});
  for (const auto& [name, value] : kept) setenv(name.c_str(), value.c_str(), 1);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_EQ(run.errors.rfind("game: no display", 0), 0u) << run.errors;
}

TEST(DesktopEditor, ADeletedMapComesBackWithCtrlZ) {
  TempDir dir;
  CopyLevels(dir);
  const DesktopRun run = RunDesktop("editor", dir,
                                    "10 state state.json\n"
                                    "12 tap Up            # the toolbar, by wrapping\n"
                                    "14 tap Left          # column 39\n"
                                    "16 tap Left\n"
                                    "18 tap Left\n"
                                    "20 tap Left\n"
                                    "22 tap Left\n"
                                    "24 tap Left          # column 34: delete\n"
                                    "26 tap Space\n"
                                    "30 state state.json\n"
                                    "32 down Left Ctrl\n"
                                    "33 tap Z\n"
                                    "34 up Left Ctrl\n"
                                    "40 state state.json\n"
                                    "42 down Left Ctrl\n"
                                    "43 tap S\n"
                                    "44 up Left Ctrl\n",
                                    50);
  EXPECT_EQ(run.run.status, 0) << run.run.errors;
  ASSERT_EQ(run.states.size(), 3u);
  EXPECT_EQ(StateValue(run.states[1], "cursorColumn"), "34");
  const int maps = std::stoi(StateValue(run.states[0], "mapCount"));
  EXPECT_EQ(Values(run, "mapCount"),
            (Words{std::to_string(maps), std::to_string(maps - 1), std::to_string(maps)}));
  EXPECT_EQ(Values(run, "currentMap"), (Words{"0", "0", "0"}));
  // Saved after it came back: the file is the one loaded.
  EXPECT_TRUE(ReadWholeFile(dir.File("maps.dat")) == ReadWholeFile(kBuild + "/maps.dat"));
}

}  // namespace
