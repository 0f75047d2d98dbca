// Runs platform-demo-headless as a user would, and checks what it leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "headless/temp_dir.h"

namespace {

const std::string kDemo = std::string(ZV_BINARY_DIR) + "/platform-demo-headless";
const std::string kScripts = std::string(ZV_SOURCE_DIR) + "/tests/scripts/";

struct DemoRun {
  int status = -1;
  std::string errors;  // what it printed on stderr
};

DemoRun RunDemo(const TempDir& dir, std::vector<std::string> arguments) {
  const std::string errorsPath = dir.File("stderr.txt");
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(kDemo.c_str()));
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  DemoRun run;
  const pid_t child = fork();
  if (child == 0) {
    const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nothing = open("/dev/null", O_RDWR);
    if (errors < 0 || nothing < 0) _exit(127);
    dup2(nothing, 0);
    dup2(nothing, 1);
    dup2(errors, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int waitStatus = 0;
  if (child < 0 || waitpid(child, &waitStatus, 0) != child) return run;
  if (WIFEXITED(waitStatus)) run.status = WEXITSTATUS(waitStatus);
  std::ifstream in(errorsPath);
  run.errors.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(errorsPath);
  return run;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The value of one key of the flat state object, as written.
std::string StateValue(const std::string& json, const std::string& key) {
  std::smatch match;
  const std::regex pattern("\"" + key + "\": ([^,}]+)");
  return std::regex_search(json, match, pattern) ? match[1].str() : "<missing>";
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PlatformDemoRunTest, TheMarkerMovesAsScriptedAndTheScriptEndsTheRun) {
  TempDir dir;
  const DemoRun run =
      RunDemo(dir, {"--dir", dir.Path(), "--input", kScripts + "platform_demo_moves.txt", "--state",
                    dir.File("state.json")});
  EXPECT_EQ(0, run.status) << run.errors;
  const std::string state = ReadText(dir.File("state.json"));
  EXPECT_EQ("\"platform-demo\"", StateValue(state, "program"));
  EXPECT_EQ("161", StateValue(state, "markerX"));
  EXPECT_EQ("117", StateValue(state, "markerY"));
  EXPECT_EQ("42", StateValue(state, "frames"));
  EXPECT_EQ("true", StateValue(state, "sound"));
}

TEST(PlatformDemoRunTest, StartWithSelectReturnsToTheLauncher) {
  TempDir dir;
  const DemoRun run = RunDemo(
      dir, {"--input", kScripts + "platform_demo_quit.txt", "--state", dir.File("state.json")});
  EXPECT_EQ(0, run.status) << run.errors;
  const std::string state = ReadText(dir.File("state.json"));
  EXPECT_EQ("165", StateValue(state, "markerX"));
  EXPECT_EQ("6", StateValue(state, "frames"));
}

TEST(PlatformDemoRunTest, FramesLimitStopsAfterThatFrameAndItsDump) {
  TempDir dir;
  const DemoRun run = RunDemo(
      dir, {"--frames", "7", "--dump", dir.File("every"), "--state", dir.File("state.json")});
  EXPECT_EQ(0, run.status) << run.errors;
  EXPECT_EQ("7", StateValue(ReadText(dir.File("state.json")), "frames"));
  EXPECT_EQ((std::vector<std::string>{"frame-000001.png", "frame-000002.png", "frame-000003.png",
                                      "frame-000004.png", "frame-000005.png", "frame-000006.png",
                                      "frame-000007.png"}),
            FilesIn(dir.File("every")));

  const DemoRun sparse =
      RunDemo(dir, {"--frames", "7", "--dump", dir.File("sparse"), "--dump-every", "3"});
  EXPECT_EQ(0, sparse.status) << sparse.errors;
  EXPECT_EQ((std::vector<std::string>{"frame-000003.png", "frame-000006.png"}),
            FilesIn(dir.File("sparse")));
  // The same frame of two runs with the same buttons so far is the same picture.
  EXPECT_TRUE(ReadText(dir.File("every/frame-000006.png")) ==
              ReadText(dir.File("sparse/frame-000006.png")));
}

TEST(PlatformDemoRunTest, TwoRunsGiveTheSameFramesAndSoundByteForByte) {
  TempDir dir;
  for (const char* name : {"first", "second"}) {
    const DemoRun run =
        RunDemo(dir, {"--input", kScripts + "platform_demo_moves.txt", "--dump", dir.File(name),
                      "--audio", dir.File(std::string(name) + ".wav")});
    ASSERT_EQ(0, run.status) << run.errors;
  }
  const std::vector<std::string> frames = FilesIn(dir.File("first"));
  ASSERT_EQ(42u, frames.size());
  ASSERT_EQ(frames, FilesIn(dir.File("second")));
  for (const std::string& frame : frames) {
    EXPECT_TRUE(ReadText(dir.File("first/" + frame)) == ReadText(dir.File("second/" + frame)))
        << frame;
  }
  EXPECT_FALSE(ReadText(dir.File("first/" + frames[0])) ==
               ReadText(dir.File("first/" + frames[41])));

  const std::string wav = ReadText(dir.File("first.wav"));
  EXPECT_TRUE(wav == ReadText(dir.File("second.wav")));
  ASSERT_GT(wav.size(), 44u + 16384);
  auto get32 = [&wav](std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(wav[at + i]);
    return value;
  };
  EXPECT_EQ(wav.size() - 8, get32(4));
  EXPECT_EQ(wav.size() - 44, get32(40));
  EXPECT_NE(std::string::npos, wav.find_first_not_of('\0', 44)) << "A held plays a tone";
}

TEST(PlatformDemoRunTest, WithoutASoundDeviceTheDemoRunsSilent) {
  TempDir dir;
  const DemoRun run = RunDemo(dir, {"--no-sound", "--frames", "3", "--audio", dir.File("a.wav"),
                                    "--state", dir.File("state.json")});
  EXPECT_EQ(0, run.status) << run.errors;
  EXPECT_EQ("false", StateValue(ReadText(dir.File("state.json")), "sound"));
  EXPECT_EQ(44u, ReadText(dir.File("a.wav")).size());
}

TEST(PlatformDemoRunTest, RealtimePacingRunsTheSameProgram) {
  TempDir dir;
  const DemoRun run =
      RunDemo(dir, {"--realtime", "--frames", "3", "--state", dir.File("state.json")});
  EXPECT_EQ(0, run.status) << run.errors;
  EXPECT_EQ("3", StateValue(ReadText(dir.File("state.json")), "frames"));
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
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.mentions);
    const DemoRun run = RunDemo(dir, bad.arguments);
    EXPECT_EQ(2, run.status);
    EXPECT_NE(std::string::npos, run.errors.find(bad.mentions)) << run.errors;
  }
  EXPECT_EQ((std::vector<std::string>{"bad.txt"}), FilesIn(dir.Path()));
  EXPECT_EQ(0, RunDemo(dir, {"--help"}).status);
}

}  // namespace
