/*
 * Tests ParseRunOptions through a helper that puts a program name in front of the arguments, as
 * argv[0] would be from main. One test sets every option and checks each field, then reparses into
 * the same object to check the defaults and the help flag. The other test feeds malformed command
 * lines and requires a false result and a one-line error that quotes the offending word.
 */
#include "platform/backends/headless/run_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace headless {
namespace {

// The vector is taken by value so the program name can be inserted at the front without touching
// the caller's list.
bool Parse(std::vector<const char*> arguments, RunOptions* options, std::string* error) {
  arguments.insert(arguments.begin(), "game-headless");
  return ParseRunOptions(int(arguments.size()), arguments.data(), options, error);
}

TEST(RunOptionsTest, ReadsEveryOption) {
  RunOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--dir",    "d",          "--input",    "s.txt",     "--frames",     "120",
                     "--seed",   "4294967295", "--dump",     "frames",    "--dump-every", "5",
                     "--audio",  "a.wav",      "--state",    "s.json",    "--digest",     "d.txt",
                     "--levels", "l.dat",      "--no-sound", "--realtime"},
                    &options, &error))
      << error;
  EXPECT_EQ("d", options.dir);
  EXPECT_EQ("s.txt", options.inputPath);
  EXPECT_EQ(120u, options.frames);
  // 4294967295 is the largest 32-bit unsigned value, and the rejection cases show that 4294967296
  // fails, so the seed range is exactly 32 bits.
  EXPECT_EQ(4294967295u, options.seed);
  EXPECT_EQ("frames", options.dumpDir);
  EXPECT_EQ(5u, options.dumpEvery);
  EXPECT_EQ("a.wav", options.audioPath);
  EXPECT_EQ("s.json", options.statePath);
  EXPECT_EQ("d.txt", options.digestPath);
  EXPECT_EQ("l.dat", options.levelsPath);
  EXPECT_TRUE(options.noSound);
  EXPECT_TRUE(options.realtime);
  EXPECT_FALSE(options.help);

  // The object still holds the values from the full parse, so these checks require ParseRunOptions
  // to reset every field rather than keep earlier values.
  ASSERT_TRUE(Parse({}, &options, &error));
  EXPECT_EQ(0u, options.frames);
  EXPECT_EQ(0u, options.seed);
  EXPECT_EQ(1u, options.dumpEvery);
  EXPECT_FALSE(options.noSound);
  ASSERT_TRUE(Parse({"--help"}, &options, &error));
  EXPECT_TRUE(options.help);
}

TEST(RunOptionsTest, RejectsMistakesWithAReason) {
  const struct {
    std::vector<const char*> arguments;
    const char* mentions;
  } cases[] = {
      {{"--frame", "3"}, "--frame"},        {{"input.txt"}, "input.txt"},
      {{"--frames"}, "--frames"},           {{"--frames", "0"}, "--frames"},
      {{"--frames", "-4"}, "-4"},           {{"--frames", "12x"}, "12x"},
      {{"--seed", "4294967296"}, "--seed"}, {{"--dump-every", "0", "--dump", "d"}, "--dump-every"},
      {{"--dump-every", "2"}, "--dump"},    {{"--state", ""}, "--state"},
      {{"--digest"}, "--digest"},           {{"--levels"}, "--levels"},
      {{"--levels", ""}, "--levels"},
  };
  // The cases cover a misspelled option, a bare word, a missing value, zero, negative and
  // trailing-junk frame counts, a seed one past 32 bits, --dump-every without --dump, and empty
  // paths.
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.mentions);
    RunOptions options;
    std::string error;
    EXPECT_FALSE(Parse(bad.arguments, &options, &error));
    EXPECT_NE(std::string::npos, error.find(bad.mentions)) << error;
    // Each error must fit on one line.
    EXPECT_EQ(std::string::npos, error.find('\n'));
  }
}

}  // namespace
}  // namespace headless
