// Runs platform-demo-headless as a user would, and checks what it leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "headless/temp_dir.h"
#include "support/headless_run.h"

namespace {

// Both paths come from build definitions, so the test runs the demo built alongside it and the
// scripts kept in the source tree.
const std::string kDemo = std::string(ZV_BINARY_DIR) + "/platform-demo-headless";
const std::string kScripts = std::string(ZV_SOURCE_DIR) + "/tests/scripts/";

ProgramRun RunDemo(const std::vector<std::string>& arguments) {
  return RunProgram(kDemo, arguments);
}

TEST(PlatformDemoRunTest, TheMarkerMovesAsScriptedAndTheScriptEndsTheRun) {
  TempDir dir;
  const ProgramRun run =
      RunDemo({"--dir", dir.Path(), "--input", kScripts + "platform_demo_moves.txt", "--state",
               dir.File("state.json")});
  EXPECT_EQ(0, run.status) << run.errors;
  // StateValue returns the raw JSON text of a value, so a string keeps its quotes while numbers
  // and booleans have none.
  const std::string state = ReadWholeFile(dir.File("state.json"));
  EXPECT_EQ("\"platform-demo\"", StateValue(state, "program"));
  EXPECT_EQ("161", StateValue(state, "markerX"));
  EXPECT_EQ("117", StateValue(state, "markerY"));
  EXPECT_EQ("42", StateValue(state, "frames"));
  EXPECT_EQ("true", StateValue(state, "sound"));
}

TEST(PlatformDemoRunTest, StartWithSelectReturnsToTheLauncher) {
  TempDir dir;
  const ProgramRun run =
      RunDemo({"--input", kScripts + "platform_demo_quit.txt", "--state", dir.File("state.json")});
  EXPECT_EQ(0, run.status) << run.errors;
  const std::string state = ReadWholeFile(dir.File("state.json"));
  EXPECT_EQ("165", StateValue(state, "markerX"));
  EXPECT_EQ("6", StateValue(state, "frames"));
}

TEST(PlatformDemoRunTest, FramesLimitStopsAfterThatFrameAndItsDump) {
  TempDir dir;
  const ProgramRun run =
      RunDemo({"--frames", "7", "--dump", dir.File("every"), "--state", dir.File("state.json")});
  EXPECT_EQ(0, run.status) << run.errors;
  // --frames 7 ends the run after frame 7. A dump writes one PNG per frame, numbered from 1 with
  // six digits.
  EXPECT_EQ("7", StateValue(ReadWholeFile(dir.File("state.json")), "frames"));
  EXPECT_EQ((std::vector<std::string>{"frame-000001.png", "frame-000002.png", "frame-000003.png",
                                      "frame-000004.png", "frame-000005.png", "frame-000006.png",
                                      "frame-000007.png"}),
            FilesIn(dir.File("every")));

  const ProgramRun sparse =
      RunDemo({"--frames", "7", "--dump", dir.File("sparse"), "--dump-every", "3"});
  EXPECT_EQ(0, sparse.status) << sparse.errors;
  // With --dump-every 3, only frames whose number divides by 3 are written. Frame 7 is the last
  // frame run but gives no file.
  EXPECT_EQ((std::vector<std::string>{"frame-000003.png", "frame-000006.png"}),
            FilesIn(dir.File("sparse")));
  // The same frame of two runs with the same buttons so far is the same picture.
  EXPECT_TRUE(ReadWholeFile(dir.File("every/frame-000006.png")) ==
              ReadWholeFile(dir.File("sparse/frame-000006.png")));
}

TEST(PlatformDemoRunTest, TwoRunsGiveTheSameFramesAndSoundByteForByte) {
  TempDir dir;
  for (const char* name : {"first", "second"}) {
    const ProgramRun run =
        RunDemo({"--input", kScripts + "platform_demo_moves.txt", "--dump", dir.File(name),
                 "--audio", dir.File(std::string(name) + ".wav")});
    ASSERT_EQ(0, run.status) << run.errors;
  }
  const std::vector<std::string> frames = FilesIn(dir.File("first"));
  // The moves script gives 42 frames. The first and last must differ, so the comparison of the two
  // runs has something to catch.
  ASSERT_EQ(42u, frames.size());
  EXPECT_TRUE(SameFiles(dir.File("first"), dir.File("second")));
  EXPECT_FALSE(ReadWholeFile(dir.File("first/" + frames[0])) ==
               ReadWholeFile(dir.File("first/" + frames[41])));

  const std::string wav = ReadWholeFile(dir.File("first.wav"));
  EXPECT_TRUE(wav == ReadWholeFile(dir.File("second.wav")));
  ASSERT_GT(wav.size(), 44u + 16384);
  // Reads a little-endian 32-bit value at a byte offset in the WAV file.
  auto get32 = [&wav](std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(wav[at + i]);
    return value;
  };
  // The test expects a 44-byte header: the RIFF size at offset 4 is the file size less 8, and the
  // data size at offset 40 is the file size less 44.
  EXPECT_EQ(wav.size() - 8, get32(4));
  EXPECT_EQ(wav.size() - 44, get32(40));
  EXPECT_NE(std::string::npos, wav.find_first_not_of('\0', 44)) << "A held plays a tone";
}

// A digest line per presented frame, numbered as the dumps are, equal where
// the pictures are equal and different where they differ, and the same in a
// second run: what a build without PNG dumps is compared by.
TEST(PlatformDemoRunTest, DigestsFollowEveryPresentedFrame) {
  TempDir dir;
  for (const char* name : {"first", "second"}) {
    const ProgramRun run =
        RunDemo({"--input", kScripts + "platform_demo_moves.txt", "--dump", dir.File(name),
                 "--digest", dir.File(std::string(name) + ".txt")});
    ASSERT_EQ(0, run.status) << run.errors;
  }
  const std::string digests = ReadWholeFile(dir.File("first.txt"));
  EXPECT_TRUE(digests == ReadWholeFile(dir.File("second.txt")));
  std::vector<std::string> lines;
  // Splits on each newline. Text after the last newline, if there is any, is not taken as a line.
  for (std::size_t at = 0, end; (end = digests.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(digests.substr(at, end - at));
  }
  const std::vector<std::string> frames = FilesIn(dir.File("first"));
  ASSERT_EQ(frames.size(), lines.size());
  int changes = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each line has 23 characters: the six-digit frame number, one separating character, then 16
    // lowercase hex digits.
    ASSERT_EQ(23u, lines[i].size()) << lines[i];
    // A name such as frame-000001.png holds the frame number at characters 6 to 11, the same six
    // digits that start the line.
    EXPECT_EQ(frames[i].substr(6, 6), lines[i].substr(0, 6));
    EXPECT_EQ(std::string::npos, lines[i].find_first_not_of("0123456789abcdef", 7)) << lines[i];
    if (i == 0) continue;
    const bool samePicture = ReadWholeFile(dir.File("first/" + frames[i - 1])) ==
                             ReadWholeFile(dir.File("first/" + frames[i]));
    // The digests of two consecutive frames must be equal exactly when their PNG files are equal
    // byte for byte.
    EXPECT_EQ(samePicture, lines[i - 1].substr(7) == lines[i].substr(7)) << "frame " << i + 1;
    if (!samePicture) ++changes;
  }
  EXPECT_GT(changes, 5);  // the marker moves, so the comparison has both answers
}

TEST(PlatformDemoRunTest, WithoutASoundDeviceTheDemoRunsSilent) {
  TempDir dir;
  const ProgramRun run = RunDemo({"--no-sound", "--frames", "3", "--audio", dir.File("a.wav"),
                                  "--state", dir.File("state.json")});
  EXPECT_EQ(0, run.status) << run.errors;
  EXPECT_EQ("false", StateValue(ReadWholeFile(dir.File("state.json")), "sound"));
  // With no sound device the WAV file is its 44-byte header alone, with no samples.
  EXPECT_EQ(44u, ReadWholeFile(dir.File("a.wav")).size());
}

TEST(PlatformDemoRunTest, RealtimePacingRunsTheSameProgram) {
  TempDir dir;
  const ProgramRun run =
      RunDemo({"--realtime", "--frames", "3", "--state", dir.File("state.json")});
  EXPECT_EQ(0, run.status) << run.errors;
  // Pacing to real time must not change the run: three frames are asked for and three are counted.
  EXPECT_EQ("3", StateValue(ReadWholeFile(dir.File("state.json")), "frames"));
}

TEST(PlatformDemoRunTest, MistakesOnTheCommandLineOrInTheScriptExitWithStatus2) {
  TempDir dir;
  {
    std::ofstream bad(dir.File("bad.txt"));
    bad << "5 RIGHT\n2 JUMP\nfive A\n";
  }
  const struct {
    std::vector<std::string> arguments;
    const char* mentions;
  } cases[] = {
      {{"--frames"}, "--frames"},
      {{"--bogus"}, "--bogus"},
      {{"--input", dir.File("missing.txt")}, "missing.txt"},
      {{"--input", dir.File("bad.txt")}, "bad.txt:2: unknown button 'JUMP'"},
      {{"--input", dir.File("bad.txt")}, "bad.txt:3:"},
      {{"--dir", dir.File("nowhere")}, "nowhere"},
      {{"--frames", "1", "--audio", dir.File("nowhere/a.wav")}, "a.wav"},
      {{"--frames", "1", "--state", dir.File("nowhere/s.json")}, "s.json"},
      {{"--frames", "1", "--digest", dir.File("nowhere/d.txt")}, "d.txt"},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.mentions);
    const ProgramRun run = RunDemo(bad.arguments);
    // Every mistake, whether in the arguments, a missing input or an output folder that does not
    // exist, exits with 2 and names what was wrong.
    EXPECT_EQ(2, run.status);
    EXPECT_NE(std::string::npos, run.errors.find(bad.mentions)) << run.errors;
  }
  // None of the failed runs created anything in the folder, and --dir nowhere did not create that
  // folder either.
  EXPECT_EQ((std::vector<std::string>{"bad.txt"}), FilesIn(dir.Path()));
  // --help is not a mistake and exits with 0.
  EXPECT_EQ(0, RunDemo({"--help"}).status);
}

TEST(PlatformDemoRunTest, AnEmptyScriptIsUsedUpAtOnce) {
  TempDir dir;
  // The file is created and closed at once, so the demo reads zero bytes.
  std::ofstream(dir.File("empty.txt")).close();
  const ProgramRun run = RunDemo(
      {"--input", dir.File("empty.txt"), "--frames", "50", "--state", dir.File("state.json")});
  EXPECT_EQ(0, run.status) << run.errors;
  // An empty script ends the run before its first frame, even though --frames 50 allows more.
  EXPECT_EQ("0", StateValue(ReadWholeFile(dir.File("state.json")), "frames"));
}

TEST(PlatformDemoRunTest, ABinaryFileGivenAsAScriptIsRefusedInAFewPlainLines) {
  TempDir dir;
  {
    std::ofstream binary(dir.File("binary.bin"), std::ios::binary);
    uint32_t seed = 99;
    // The same byte generator as the parser test, with another seed: 1 MiB of bytes from 1 to 255
    // and no NUL.
    for (int i = 0; i < 1 << 20; ++i) {
      seed = seed * 1103515245u + 12345u;
      binary.put(static_cast<char>(1 + (seed >> 16) % 255));
    }
  }
  const ProgramRun run = RunDemo({"--input", dir.File("binary.bin"), "--frames", "5"});
  EXPECT_EQ(2, run.status);
  // A megabyte of bad bytes may give at most ten lines of messages, each naming the file.
  EXPECT_GE(10, std::count(run.errors.begin(), run.errors.end(), '\n')) << run.errors;
  EXPECT_NE(std::string::npos, run.errors.find("binary.bin:")) << run.errors;
  for (char c : run.errors) {
    const unsigned char byte = static_cast<unsigned char>(c);
    ASSERT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << static_cast<int>(byte);
  }
}

}  // namespace

namespace {

// Readers bounded in time: what is no script ends the run at its first
// byte, and a file far too large is refused before it is read. (Timed
// bounds are for benchmarks; a reader that waited for a newline in
// /dev/zero or read 200 MB would hit the test's own time limit.)
TEST(PlatformDemoRunTest, WhatIsNoScriptIsRefusedAtOnce) {
  TempDir dir;
  {
    std::ofstream control(dir.File("control.txt"), std::ios::binary);
    control << "5 RIGHT\n3 A\x01" << std::string(100000, 'B') << "\n7 LEFT\n";
  }
  const int huge = open(dir.File("huge.txt").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(huge, 0);
  // off_t(200) << 20 is 209715200 bytes. The file gets its size without any data being written, so
  // it is quick to make, reads as NUL bytes and is over the 16 MiB limit.
  ASSERT_EQ(0, ftruncate(huge, off_t(200) << 20));  // a sparse 200 MB of NUL bytes
  close(huge);
  const struct {
    std::string script;
    int status;
    const char* mentions;
  } cases[] = {
      {"/dev/zero", 2, "/dev/zero:1: a NUL byte"},
      {dir.File("control.txt"), 2, "control.txt:2: the control character '\\x01'"},
      {dir.File("huge.txt"), 2, "at most 16 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // The frame limit lies far beyond what these scripts could reach, so only refusing the input
    // can end the runs in time.
    const ProgramRun run = RunDemo({"--input", c.script, "--frames", "100000000"});
    EXPECT_EQ(c.status, run.status) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find(c.mentions)) << run.errors;
    // Each refusal must fit in two lines or fewer.
    EXPECT_GE(2, std::count(run.errors.begin(), run.errors.end(), '\n')) << run.errors;
  }
}

}  // namespace
