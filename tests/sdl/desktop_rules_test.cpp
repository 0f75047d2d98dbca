/*
 * Unit tests for the desktop back end's rules that need no device: turning nanoseconds into
 * console clock counts, choosing how long to sleep, draining a silent audio output, how much a
 * full audio queue accepts, parsing the command line, and naming recovery files. Each test feeds
 * fixed inputs to one function or object and checks exact results, so the numbers in the cases are
 * the specification.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "headless/temp_dir.h"
#include "platform/backends/sdl/audio_queue.h"
#include "platform/backends/sdl/command_line.h"
#include "platform/backends/sdl/desktop_clock.h"
#include "platform/backends/sdl/recovery_file.h"
#include "platform/backends/sdl/silent_output.h"

namespace {

TEST(DesktopClock, CountsAtTheConsoleRateAndWrapsLikeItsCounter) {
  EXPECT_EQ(desktop::CountsFromNanoseconds(0), 0u);
  // One second is 7,372,800 counts.
  EXPECT_EQ(desktop::CountsFromNanoseconds(1000000000), 7372800u);
  // 99960 ns × 7.3728 counts per µs ≈ 736.985 counts, and the fraction is dropped.
  EXPECT_EQ(desktop::CountsFromNanoseconds(99960), 736u);  // just short of 737 counts
  // One hour: 26,542,080,000 counts, taken modulo 2^32.
  EXPECT_EQ(desktop::CountsFromNanoseconds(3600ull * 1000000000ull), 772276224u);
  // A year on, the conversion still has not overflowed.
  const uint64_t year = 365ull * 24 * 3600 * 1000000000ull;
  // After a year, one more second still adds exactly one second's counts, compared modulo 2^32
  // through the cast.
  EXPECT_EQ(desktop::CountsFromNanoseconds(year + 1000000000),
            static_cast<uint32_t>(desktop::CountsFromNanoseconds(year) + 7372800u));
}

TEST(DesktopClock, EveryWaitOfAMillisecondOrMoreSleeps) {
  // Units left of a wait -> units slept before looking again.
  const uint32_t cases[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {10, 8}, {52, 50}, {130, 50}};
  for (const auto& c : cases) EXPECT_EQ(desktop::SleepUnits(c[0]), c[1]) << c[0] << " units left";
}

TEST(DesktopClock, AWaitNothingShownDependsOnSleepsToItsEndInFramePeriodPieces) {
  // Units left -> units slept: no spin at the end, and up to 13 ms at once.
  const uint32_t cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {52, 52}, {130, 130}, {500, 130}};
  for (const auto& c : cases) {
    EXPECT_EQ(desktop::SleepUnits(c[0], false), c[1]) << c[0] << " units left";
  }
}

TEST(SilentOutput, TakesAudioAtTheRateACardPlaysIt) {
  desktop::SilentOutput silent;
  // Starting 256 counts before the wrap makes the first 10 ms step cross zero, so elapsed time
  // must be taken modulo 2^32.
  uint32_t now = 0xFFFFFF00u;  // the counter wraps in the middle
  EXPECT_EQ(silent.Queued(now), 0u);
  // The asserts count 4 bytes for each audio frame.
  silent.Add(16384);
  // 10 ms: 220.5 frames, of which 220 have played.
  now += 73728;
  EXPECT_EQ(silent.Queued(now), 16384u - 220 * 4);
  // Another 10 ms: the half frame carried over completes frame 441.
  now += 73728;
  EXPECT_EQ(silent.Queued(now), 16384u - 441 * 4);
  // Everything has played after a second; an idle second saves up nothing.
  now += 7372800 * 2;
  EXPECT_EQ(silent.Queued(now), 0u);
  silent.Add(4000);
  EXPECT_EQ(silent.Queued(now), 4000u);
}

struct QueueCase {
  uint32_t queued;
  int offered;
  int accepted;
};

TEST(AudioQueue, TakesWholeFramesUpToSixteenKilobytesQueued) {
  const QueueCase cases[] = {
      {0, 2048, 2048},  {15000, 2048, 1384}, {16380, 2048, 4}, {16383, 2048, 0}, {16384, 2048, 0},
      {20000, 2048, 0}, {0, 20000, 16384},   {0, 6, 4},        {0, 0, 0},        {0, -4, 0},
  };
  for (const QueueCase& c : cases) {
    EXPECT_EQ(desktop::QueuedBytesAccepted(c.queued, c.offered), c.accepted)
        << c.queued << " queued, " << c.offered << " offered";
  }
}

TEST(CommandLine, TakesOneLevelsFileOrHelp) {
  const struct {
    std::vector<const char*> arguments;
    bool ok;
    // When parsing should fail, this field holds a piece of text the error message must contain.
    const char* levelsFile;  // or what the error mentions
    bool help;
  } cases[] = {
      {{}, true, "", false},
      {{"campaign.dat"}, true, "campaign.dat", false},
      {{"--", "-odd.dat"}, true, "-odd.dat", false},
      {{"-"}, true, "-", false},
      {{"--help"}, true, "", true},
      {{"-h", "x.dat"}, true, "x.dat", true},
      {{"--fullscreen"}, false, "--fullscreen", false},
      {{"a.dat", "b.dat"}, false, "only one", false},
      {{""}, false, "empty", false},
  };
  for (const auto& c : cases) {
    // The program name goes first as argv[0], so the cases list only the arguments after it.
    std::vector<const char*> argv = {"editor"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    desktop::CommandLine line;
    std::string error;
    SCOPED_TRACE(c.levelsFile);
    ASSERT_EQ(c.ok, desktop::ParseCommandLine(int(argv.size()), argv.data(), &line, &error));
    if (c.ok) {
      EXPECT_EQ(c.levelsFile, line.levelsFile);
      EXPECT_EQ(c.help, line.help);
    } else {
      // For a failure, only the error text is checked, not what was written to line.
      EXPECT_NE(std::string::npos, error.find(c.levelsFile)) << error;
    }
  }
}

TEST(RecoveryFile, IsWrittenBesideTheLevelsFileAndNeverOverAnotherFile) {
  TempDir dir;
  const std::string levels = dir.File("maps.dat");
  const std::vector<uint8_t> bytes = {1, 2, 3, 4};
  std::string error;
  // The second write finds ".recovered" taken and moves to ".recovered-2", and the levels file
  // itself is never created.
  EXPECT_EQ(levels + ".recovered", desktop::WriteRecoveryFile(levels, bytes, &error)) << error;
  EXPECT_EQ(levels + ".recovered-2", desktop::WriteRecoveryFile(levels, {9}, &error)) << error;
  EXPECT_EQ(4u, std::filesystem::file_size(levels + ".recovered"));
  EXPECT_EQ(1u, std::filesystem::file_size(levels + ".recovered-2"));
  EXPECT_FALSE(std::filesystem::exists(levels));

  // The "gone" directory does not exist, so the write fails, returns an empty path, and the error
  // names the file it tried to create.
  const std::string lost = dir.File("gone/maps.dat");
  EXPECT_EQ("", desktop::WriteRecoveryFile(lost, bytes, &error));
  EXPECT_NE(std::string::npos, error.find("gone/maps.dat.recovered")) << error;
}

}  // namespace
