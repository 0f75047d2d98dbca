// The title screen and the menus through game-headless, as a player meets
// them: what each choice leaves in the state summary and the settings file.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "headless/temp_dir.h"
#include "support/headless_run.h"

namespace {

const std::string kGame = std::string(ZV_BINARY_DIR) + "/game-headless";
const std::string kScripts = std::string(ZV_SOURCE_DIR) + "/tests/scripts/";

// Runs the game in the directory and returns its state summary.
std::string RunGame(const TempDir& dir, std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"--dir", dir.Path(), "--state", dir.File("state.json")});
  const ProgramRun run = RunProgram(kGame, arguments);
  EXPECT_EQ(0, run.status) << run.errors;
  return ReadWholeFile(dir.File("state.json"));
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The settings file: sound volume, music volume, swap byte, highest level.
std::string Settings(int32_t sound, int32_t music, uint8_t swap, int32_t highest) {
  std::string bytes(16, '\0');
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<char>(static_cast<uint32_t>(sound) >> (8 * i));
    bytes[4 + i] = static_cast<char>(static_cast<uint32_t>(music) >> (8 * i));
    bytes[12 + i] = static_cast<char>(static_cast<uint32_t>(highest) >> (8 * i));
  }
  bytes[8] = static_cast<char>(swap);
  return bytes;
}

TEST(ShellRunTest, QuitFromTheTitleMenuEndsTheProgramWithTheSettingsSaved) {
  TempDir dir;
  const std::string state =
      RunGame(dir, {"--input", kScripts + "shell_title_quit.txt", "--dump", dir.File("frames")});
  EXPECT_EQ(Settings(128, 256, 0, 0), ReadWholeFile(dir.File("zentravok.cfg")));
  // The title picture, then one frame per poll up to the choice: the steps
  // after it are never played.
  EXPECT_EQ(22u, FilesIn(dir.File("frames")).size());
  EXPECT_EQ("false", StateValue(state, "tutorialMode"));
  EXPECT_EQ("-16", StateValue(state, "level"));  // no level was started
  EXPECT_EQ("false", StateValue(StateAfter(state, "player"), "present"));
}

// A sound volume outside 0..256 in the file can only be damage: the game is
// heard at the default volume and writes that back; a volume in range is
// kept, silence included.
TEST(ShellRunTest, ADamagedSoundVolumeIsHeardAtTheDefault) {
  struct Case {
    int32_t inFile, saved;
    bool heard;
  };
  for (const Case& c :
       {Case{-1000, 128, true}, Case{300, 128, true}, Case{0, 0, false}, Case{90, 90, true}}) {
    SCOPED_TRACE(c.inFile);
    TempDir dir;
    WriteFile(dir.File("zentravok.cfg"), Settings(c.inFile, 256, 0, 0));
    RunGame(dir, {"--input", kScripts + "shell_title_quit.txt", "--audio", dir.File("a.wav")});
    EXPECT_EQ(Settings(c.saved, 256, 0, 0), ReadWholeFile(dir.File("zentravok.cfg")));
    const std::string wav = ReadWholeFile(dir.File("a.wav"));
    ASSERT_GT(wav.size(), 44u);
    const bool heard = wav.find_first_not_of('\0', 44) != std::string::npos;
    EXPECT_EQ(c.heard, heard);
  }
}

TEST(ShellRunTest, NewGameFromTheTitleStartsTheChosenLevelWithAFreshPlayer) {
  struct Case {
    const char* name;
    std::string script;
    int32_t highest;
    const char* level;
  };
  const std::string choose = "2 START\n2\n";
  const std::vector<Case> cases = {
      {"first level", "10\n" + choose + choose + "100\n", 0, "0"},
      // Right on NEW GAME moves the level every 15 frames, up to the highest
      // level reached.
      {"two steps right", "10\n" + choose + "30 RIGHT\n" + choose + "100\n", 3, "2"},
      {"held past the highest", "10\n" + choose + "200 RIGHT\n" + choose + "100\n", 3, "3"},
      {"right without a later level", "10\n" + choose + "60 RIGHT\n" + choose + "100\n", 0, "0"},
      {"back down", "10\n" + choose + "60 RIGHT\n30 LEFT\n" + choose + "100\n", 8, "2"},
      // After the credits the tutorial player is gone and the game was over.
      {"after the credits", "4250\n" + choose + choose + "100\n", 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.File("script.txt"), c.script);
    WriteFile(dir.File("zentravok.cfg"), Settings(128, 256, 0, c.highest));
    const std::string state = RunGame(dir, {"--input", dir.File("script.txt")});
    EXPECT_EQ(c.level, StateValue(state, "level"));
    EXPECT_EQ("false", StateValue(state, "tutorialMode"));
    EXPECT_EQ("false", StateValue(state, "gameOver"));
    EXPECT_EQ("false", StateValue(state, "paused"));
    const std::string player = StateAfter(state, "player");
    EXPECT_EQ("true", StateValue(player, "present"));
    EXPECT_EQ("3", StateValue(player, "lives"));
    EXPECT_EQ("0", StateValue(player, "score"));
    // The level has run for the last 100 polls, two per displayed frame.
    EXPECT_EQ("51", StateValue(state, "frameCount"));
  }
}

TEST(ShellRunTest, QuitFromThePauseMenuSavesTheSettingsChangedThere) {
  TempDir dir;
  const std::string state = RunGame(dir, {"--input", kScripts + "shell_pause_settings_quit.txt"});
  EXPECT_EQ(Settings(128, 200, 1, 0), ReadWholeFile(dir.File("zentravok.cfg")));
  EXPECT_EQ("true", StateValue(state, "paused"));
  EXPECT_EQ("0", StateValue(state, "level"));
  // Only the 50 frames before the pause were played.
  EXPECT_EQ("53", StateValue(state, "frameCount"));
}

TEST(ShellRunTest, TheTutorialStandsStillWhileTheTitleMenuIsOpen) {
  TempDir dir;
  WriteFile(dir.File("open.txt"), "400\n2 START\n200\n");
  const std::string open = RunGame(dir, {"--input", dir.File("open.txt")});
  EXPECT_EQ("true", StateValue(open, "paused"));
  EXPECT_EQ("true", StateValue(open, "tutorialMode"));
  EXPECT_EQ("403", StateValue(open, "frameCount"));  // START's release opened it

  const std::string resumed = RunGame(dir, {"--input", kScripts + "shell_title_pause.txt"});
  EXPECT_EQ("false", StateValue(resumed, "paused"));
  EXPECT_EQ("true", StateValue(resumed, "tutorialMode"));
  EXPECT_EQ("501", StateValue(resumed, "frameCount"));
  const std::string player = StateAfter(resumed, "player");
  EXPECT_EQ("1", StateValue(player, "lives"));  // a single life in the tutorial
  EXPECT_EQ("192", StateValue(player, "x"));
  EXPECT_EQ("1472", StateValue(player, "y"));
}

TEST(ShellRunTest, TheCreditsStepClearsTheTutorialArena) {
  TempDir dir;
  const std::string before = RunGame(dir, {"--frames", "4150"});
  EXPECT_EQ("false", StateValue(before, "gameOver"));
  EXPECT_EQ("1", StateValue(StateAfter(before, "objects"), "21"));

  const std::string after = RunGame(dir, {"--frames", "4250"});
  EXPECT_EQ("true", StateValue(after, "tutorialMode"));
  EXPECT_NE(std::string::npos, after.find("\"objects\": {}")) << after;
  // The tutorial player had one life; the title screen carries on.
  EXPECT_EQ("true", StateValue(after, "gameOver"));
  EXPECT_EQ("0", StateValue(StateAfter(after, "player"), "lives"));
}

TEST(ShellRunTest, TheTitleScreenPlaysTheSameWayEveryTime) {
  TempDir dir;
  // The ship moves and fires while the script brings its objects and, at
  // frame 3000, a monster drawn at random.
  WriteFile(dir.File("script.txt"), "50\n100 RIGHT A\n60 UP\n200 LEFT A\n40 DOWN A\n4000\n");
  for (const char* name : {"first", "second"}) {
    RunGame(dir, {"--seed", "4", "--frames", "3600", "--input", dir.File("script.txt"), "--dump",
                  dir.File(name), "--dump-every", "300"});
  }
  EXPECT_EQ(12u, FilesIn(dir.File("first")).size());
  EXPECT_TRUE(SameFiles(dir.File("first"), dir.File("second")));
}

}  // namespace
