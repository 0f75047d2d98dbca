// High scores and recorded games through the headless game, as a player and
// a verifier meet them: a game over that enters the table asks for letters
// and keeps its replay, which plays back to the same result; the table
// outlives the program and a damaged one; a file that is no good replay
// gets one line and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/records/replay_file.h"
#include "game/world/levels_file.h"
#include "headless/temp_dir.h"
#include "support/headless_run.h"

namespace {

// The headless game and the two tools come from the build directory, and the fixture replays from
// the source tree, so these tests need a built tree.
const std::string kGame = std::string(ZV_BINARY_DIR) + "/game-headless";
const std::string kVerifier = std::string(ZV_BINARY_DIR) + "/zv-replay";
const std::string kLevelsTool = std::string(ZV_BINARY_DIR) + "/zv-levels";
const std::string kFixtures = std::string(ZV_SOURCE_DIR) + "/tests/replays/scores";
// A high-score game played in the desktop window (tools/record-desktop-replay).
const std::string kWindowGame = std::string(ZV_SOURCE_DIR) + "/tests/replays/desktop";

// A narrow cell by the start with rocketeers, grenadeers, eyes and soldiers:
// the ship scores a few kills and soon loses its three lives.
constexpr int kColumns = 40;
constexpr int kRows = 29;

MapList CellMaps(int creature) {
  MapList maps;
  auto map = std::make_unique<MapRecord>();
  for (int column = 0; column < kColumns; ++column) {
    for (int row = 0; row < kRows; ++row) {
      const bool floor = column >= 1 && column <= 8 && row >= 1 && row <= 3;
      // Tiles are stored column by column, so a cell sits at column * kRows + row; for example
      // column 2, row 1 is index 59. Only columns 1 to 8 of rows 1 to 3 get 0, which gives 24
      // floor cells, and every other tile gets 1.
      map->tiles[column * kRows + row] = floor ? 0 : 1;
    }
  }
  // Only the fourth creature id comes from the caller. SetUp passes 2 and
  // AReplayOfOtherLevelsSaysSo rewrites with 0, so the two files differ in that one byte of the
  // map.
  const int ids[] = {8, 11, 13, creature};
  for (int i = 0; i < 4; ++i) map->creatureIds[i] = static_cast<uint8_t>(ids[i]);
  map->creatureCount = 4;
  map->minimumCreatures = 12;
  map->startingCreatures = 12;
  maps.push_back(std::move(map));
  return maps;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // Binary mode and truncation make the file hold exactly these bytes and nothing left from an
  // earlier write. Tests rely on this when they rewrite the same path.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Streaming a std::string writes all size() characters, embedded zero bytes included, so replay
  // bytes pass through unchanged.
  out << bytes;
}

void WriteMaps(const std::string& path, int creature) {
  const std::vector<uint8_t> bytes = EncodeMaps(CellMaps(creature));
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// NEW GAME from the title, a few shots, then nothing until the last life is
// gone; then C, Z, A as letters and QUIT from the game-over menu.
constexpr const char kGameOverScript[] =
    "10\n2 START\n2\n2 START\n2\n400 A\n6000\n"
    "3 UP\n3\n3 UP\n3\n3 RIGHT\n3\n3 DOWN\n3\n3 A\n10\n"
    "3 DOWN\n3\n3 DOWN\n3\n3 START\n10\n";

class RecordsRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts from the same one-map levels file and the same game-over script in a fresh
    // temporary folder.
    WriteMaps(dir.File("maps.dat"), 2);
    WriteFile(dir.File("play.txt"), kGameOverScript);
  }

  ProgramRun Play() {
    // The fixed seed with the fixed script makes each Play the same game, which is why two plays
    // in a row give equal scores.
    return RunProgram(kGame, {"--dir", dir.Path(), "--input", dir.File("play.txt"), "--seed", "1"});
  }
  ProgramRun Replay(const std::string& file) {
    // Without --input the game plays the file's recorded polls, and status 0 means the recorded
    // result was reached.
    return RunProgram(kGame, {"--dir", dir.Path(), "--replay", file});
  }
  std::vector<std::string> TableLines() {
    std::vector<std::string> lines;
    std::string text = ReadWholeFile(dir.File("zentravok.scores"));
    // Each newline-terminated line is collected without its newline, and text after the last
    // newline is dropped. For example, "A\nB" yields only "A".
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
      lines.push_back(text.substr(at, end - at));
    }
    return lines;
  }

  TempDir dir;
};

TEST_F(RecordsRunTest, AGameOverEntersTheTableWithItsLettersAndItsReplayIsProven) {
  const ProgramRun run = Play();
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> lines = TableLines();
  // One header line plus the single game just played.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ZENTRAVOK SCORES 1");
  // score, level 0, the letters chosen, no date on the headless console
  EXPECT_NE(lines[1].find(" 0 CZA - game-1.zvr"), std::string::npos) << lines[1];
  // The score is the first word, so a leading '0' would mean a zero score, and the table refuses
  // those.
  EXPECT_NE(lines[1][0], '0');

  const std::string replays = dir.File("zentravok-replays");
  // game-1.zvr is the file the table entry names, and last.zvr holds the most recent game; no
  // other file is expected in the folder.
  EXPECT_EQ(FilesIn(replays), (std::vector<std::string>{"game-1.zvr", "last.zvr"}));
  const ProgramRun proven = Replay(replays + "/game-1.zvr");
  EXPECT_EQ(proven.status, 0) << proven.errors;
  // A proven replay writes nothing to the error stream.
  EXPECT_EQ(proven.errors, "");
  // One verify call can take several replay files after the levels file.
  const ProgramRun verified = RunProgram(
      kVerifier,
      {"verify", "--levels", dir.File("maps.dat"), replays + "/game-1.zvr", replays + "/last.zvr"});
  EXPECT_EQ(verified.status, 0) << verified.errors;

  // The recorded result is the game's: a replay claiming more is not proven.
  ::Replay replay;
  std::string error;
  ASSERT_TRUE(ReadReplayFile((replays + "/game-1.zvr").c_str(), &replay, &error)) << error;
  EXPECT_EQ(replay.end, ReplayEnd::kGameOver);
  // The table's first word must equal the score stored in the replay.
  EXPECT_EQ(lines[1].substr(0, lines[1].find(' ')), std::to_string(replay.score));
  // EncodeReplay writes a fresh valid check sum, as the round trip in replay_file_test shows. The
  // inflated file therefore decodes, and only playing it back can show the score is not reached.
  replay.score += 50;
  const std::vector<uint8_t> claimed = EncodeReplay(replay);
  WriteFile(dir.File("claimed.zvr"), std::string(claimed.begin(), claimed.end()));
  const ProgramRun refuted = Replay(dir.File("claimed.zvr"));
  EXPECT_EQ(refuted.status, 1);
  EXPECT_NE(refuted.errors.find("not proven"), std::string::npos) << refuted.errors;
  EXPECT_NE(
      RunProgram(kVerifier, {"verify", "--levels", dir.File("maps.dat"), dir.File("claimed.zvr")})
          .status,
      0);
}

TEST_F(RecordsRunTest, TheTableOutlivesTheProgramAndADamagedOneIsPutAside) {
  ASSERT_EQ(Play().status, 0);
  ASSERT_EQ(Play().status, 0);
  std::vector<std::string> lines = TableLines();
  // A header and two entries, one for each play.
  ASSERT_EQ(lines.size(), 3u);
  // The same game twice: the same score, the later one below.
  EXPECT_NE(lines[1].find("game-1.zvr"), std::string::npos);
  // Equal scores keep their order of arrival, so the second game sits below the first.
  EXPECT_NE(lines[2].find("game-2.zvr"), std::string::npos);

  // The replay name climbs out of the replays folder, which the table decoder refuses, so the
  // whole file counts as damaged.
  const std::string damaged = "ZENTRAVOK SCORES 1\n500 1 ABC - ../../passwd\n";
  WriteFile(dir.File("zentravok.scores"), damaged);
  const ProgramRun run = Play();
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("damaged"), std::string::npos) << run.errors;
  // The refused table is kept aside byte for byte, under the same name with ".damaged" added.
  EXPECT_EQ(ReadWholeFile(dir.File("zentravok.scores.damaged")), damaged);
  lines = TableLines();
  // The damaged entry is not carried over, so only the new game remains.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("CZA"), std::string::npos);
}

TEST_F(RecordsRunTest, AFileThatIsNoGoodReplayGetsOneLineAndNothingElse) {
  ASSERT_EQ(Play().status, 0);
  const std::string good = ReadWholeFile(dir.File("zentravok-replays/last.zvr"));
  // The replay is a 264-byte header, one 4-byte word per step and a 4-byte check sum, so a longer
  // file has data beyond the header for the cuts below.
  ASSERT_GT(good.size(), 264u);
  std::string otherVersion = good;
  // Byte 8 holds the format version; this copy claims version 9 and keeps everything else.
  otherVersion[8] = 9;
  std::string changed = good;
  // Flipping one bit at offset 100, inside the header, leaves the length intact, so the refusal
  // comes from the content check and reads "damaged".
  changed[100] ^= 4;
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"foreign", "P6\n320 240\n255\n", "not a Zentravok replay"},
      {"empty", "", "not a Zentravok replay"},
      {"header cut", good.substr(0, 100), "truncated"},
      {"steps cut", good.substr(0, good.size() - 9), "truncated"},
      {"changed byte", changed, "damaged"},
      {"another version", otherVersion, "version 9"},
  };
  const std::string bad = dir.File("bad");
  // The bad replay lives in its own folder so the test can show nothing is added beside it.
  std::filesystem::create_directory(bad);
  for (const Case& c : cases) {
    WriteFile(bad + "/replay.zvr", c.bytes);
    // Taken per case, so each refusal is checked against the folder as it was just before.
    const std::vector<std::string> before = FilesIn(dir.Path());
    const ProgramRun run = RunProgram(kGame, {"--dir", dir.Path(), "--replay", bad + "/replay.zvr",
                                              "--state", bad + "/state.json"});
    EXPECT_EQ(run.status, 1) << c.what;
    // Exactly one newline in the error output means one line of explanation.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << c.what << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.what << ": " << run.errors;
    EXPECT_EQ(FilesIn(dir.Path()), before) << c.what;
    EXPECT_EQ(FilesIn(bad), std::vector<std::string>{"replay.zvr"}) << c.what;
    // The verifier refuses the same file with status 1, not some other failure code.
    EXPECT_EQ(
        RunProgram(kVerifier, {"verify", "--levels", dir.File("maps.dat"), bad + "/replay.zvr"})
            .status,
        1)
        << c.what;
  }
}

TEST_F(RecordsRunTest, AReplayOfOtherLevelsSaysSo) {
  ASSERT_EQ(Play().status, 0);
  WriteMaps(dir.File("maps.dat"), 0);  // chickens in place of soldiers
  const ProgramRun run = Replay(dir.File("zentravok-replays/last.zvr"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("another levels file"), std::string::npos) << run.errors;
  // Only what Play left is there, including zentravok.cfg. The refused replay added no file and no
  // folder.
  EXPECT_EQ(FilesIn(dir.Path()),
            (std::vector<std::string>{"maps.dat", "play.txt", "zentravok-replays", "zentravok.cfg",
                                      "zentravok.scores"}));
}

TEST_F(RecordsRunTest, GamesLeftByNewGameAndByQuitAreRecordedAndProven) {
  struct Case {
    const char* what;
    const char* ending;
    ReplayEnd end;
  };
  // From the pause menu: NEW GAME is the second item, QUIT the fourth.
  const Case cases[] = {
      {"new game", "3 START\n3\n3 DOWN\n3\n3 START\n50\n", ReplayEnd::kNewGame},
      {"quit", "3 START\n3\n3 UP\n3\n3 START\n50\n", ReplayEnd::kQuit},
  };
  for (const Case& c : cases) {
    // A fresh folder per case keeps last.zvr from belonging to the other case.
    TempDir here;
    WriteMaps(here.File("maps.dat"), 2);
    WriteFile(here.File("play.txt"),
              std::string("10\n2 START\n2\n2 START\n2\n150 A RIGHT\n100 A\n") + c.ending);
    const ProgramRun run =
        RunProgram(kGame, {"--dir", here.Path(), "--input", here.File("play.txt"), "--seed", "4"});
    ASSERT_EQ(run.status, 0) << c.what << run.errors;
    const std::string last = here.File("zentravok-replays/last.zvr");
    ::Replay replay;
    std::string error;
    ASSERT_TRUE(ReadReplayFile(last.c_str(), &replay, &error)) << c.what << error;
    // The file records how the game was left, not just that it ended.
    EXPECT_EQ(replay.end, c.end) << c.what;
    const ProgramRun proven = RunProgram(kGame, {"--dir", here.Path(), "--replay", last});
    EXPECT_EQ(proven.status, 0) << c.what << proven.errors;
  }
}

TEST(RecordedHighScores, TheRecordedHighScoreGamesAreProven) {
  TempDir dir;
  const ProgramRun packed =
      RunProgram(kLevelsTool, {"pack", kFixtures + "/levels", "-o", dir.File("maps.dat")});
  ASSERT_EQ(packed.status, 0) << packed.errors;
  std::vector<std::string> arguments = {"verify", "--levels", dir.File("maps.dat")};
  for (const std::string& name : FilesIn(kFixtures)) {
    // Only names ending in ".zvr" and longer than that suffix count, so a bare ".zvr" is skipped.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".zvr") == 0) {
      arguments.push_back(kFixtures + "/" + name);
    }
  }
  // 13 is the three fixed arguments plus ten replay files; adding or removing a fixture changes
  // this count.
  ASSERT_EQ(arguments.size(), 13u);
  const ProgramRun verified = RunProgram(kVerifier, arguments);
  EXPECT_EQ(verified.status, 0) << verified.errors;
  // Proving every fixture prints nothing on the error stream.
  EXPECT_EQ(verified.errors, "");
}

TEST(RecordedHighScores, TheGamePlayedInTheDesktopWindowIsProvenWithItsScore) {
  TempDir dir;
  const ProgramRun packed =
      RunProgram(kLevelsTool, {"pack", kWindowGame + "/levels", "-o", dir.File("maps.dat")});
  ASSERT_EQ(packed.status, 0) << packed.errors;
  const std::string file = kWindowGame + "/window-game.zvr";
  ::Replay replay;
  std::string error;
  ASSERT_TRUE(ReadReplayFile(file.c_str(), &replay, &error)) << error;
  // Only a game that ended in game over and scored above zero is worth proving here.
  EXPECT_EQ(replay.end, ReplayEnd::kGameOver);
  EXPECT_GT(replay.score, 0);
  const ProgramRun verified =
      RunProgram(kVerifier, {"verify", "--levels", dir.File("maps.dat"), file});
  // verify fails unless the game reaches the recorded score and level.
  EXPECT_EQ(verified.status, 0) << verified.errors;
}

}  // namespace
