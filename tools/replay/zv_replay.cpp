// zv-replay: proves recorded games by playing them again on the headless
// console, and shows what a replay file and the high-score table hold.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/records/replay_file.h"
#include "game/records/score_table.h"
#include "game/shell/game_main.h"
#include "platform/backends/headless/headless_run.h"
#include "platform/levels_path.h"
#include "platform/program.h"
#include "platform/replay_request.h"
#include "platform/safe_file.h"

namespace {

// main checks for this marker to tell a re-executed verify child from a user command.
constexpr const char kWorkerFlag[] = "--worker";

int Usage() {
  std::fputs(
      "usage: zv-replay verify [--levels FILE] REPLAY...\n"
      "       zv-replay info REPLAY\n"
      "       zv-replay table [SCORES]\n"
      "  verify  plays each recorded game again on the headless console and says\n"
      "          whether it reaches the recorded score and level (proven) or not;\n"
      "          the levels file is maps.dat in the current folder unless --levels\n"
      "          names another. Exit status 0 when every one is proven.\n"
      "  info    prints what the replay's header holds\n"
      "  table   prints a high-score table (default zentravok.scores)\n",
      stderr);
  return 2;
}

// One replay in a fresh process: the game keeps its world in singletons.
[[noreturn]] void Verify(const char* replay) {
  // Starts the headless console with default options. A replay that checkReplay rejects ends the
  // child with status 1 before any play.
  headless::RunOptions options;
  std::string error;
  if (!headless::BeginRun(options, nullptr, &error)) {
    std::fprintf(stderr, "zv-replay: %s\n", error.c_str());
    _exit(1);
  }
  if (ThisProgram().checkReplay(replay) != 0) _exit(1);
  RequestReplay(replay, ReplayMode::kCheck);
  // _exit skips the usual flushing at exit, so stdout is flushed by hand first.
  std::fflush(stdout);
  _exit(GameMain());
}

// argc and argv here start just after the word "verify".
int VerifyAll(int argc, char** argv) {
  std::string levels;
  std::vector<std::string> files;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--levels" && i + 1 < argc) {
      levels = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) return Usage();
  int proven = 0;
  // Flushing before each fork keeps buffered output from being copied into the child and printed
  // twice.
  std::fflush(stdout);
  for (const std::string& file : files) {
    const pid_t pid = fork();
    if (pid == 0) {
      // The child re-executes this program with the marker, the replay and the levels path. An
      // empty string stands for no --levels, which matches the argc == 4 check in main.
      std::vector<char*> words = {const_cast<char*>("zv-replay"), const_cast<char*>(kWorkerFlag),
                                  const_cast<char*>(file.c_str()),
                                  const_cast<char*>(levels.c_str()), nullptr};
      execv("/proc/self/exe", words.data());
      // Reached only when execv fails.
      _exit(3);
    }
    int status = 0;
    // A replay counts as proven only when its child exits with status 0. A failed fork or a
    // nonzero exit gives no line here, and a signal is reported.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0) {
      ++proven;
    } else if (pid > 0 && WIFSIGNALED(status)) {
      std::printf("%s: not proven: the run ended with signal %d\n", file.c_str(), WTERMSIG(status));
    }
    std::fflush(stdout);
  }
  std::printf("%d of %zu proven\n", proven, files.size());
  return proven == static_cast<int>(files.size()) ? 0 : 1;
}

int Info(const char* path) {
  Replay replay;
  std::string error;
  if (!ReadReplayFile(path, &replay, &error)) {
    std::fprintf(stderr, "zv-replay: %s\n", error.c_str());
    return 1;
  }
  const ReplayShell& shell = replay.shell;
  // Levels are stored from 0 and printed from 1. Play time is the poll count times 0.0065 seconds.
  std::printf(
      "file:          %s\n"
      "format:        version %u\n"
      "levels file:   %u bytes, sha256 %s\n"
      "start:         level %d\n"
      "random state:  front %u, words %08x %08x %08x ...\n"
      "settings:      sound volume %d, music volume %d, swapped stereo %s, highest level %d\n"
      "loop:          first pass %s%s%s%s\n"
      "buttons:       %llu polls (%.1f s of play) in %zu steps\n"
      "result:        score %d, level %d, %s\n",
      path, static_cast<unsigned>(kReplayVersion), static_cast<unsigned>(replay.levelsSize),
      DigestText(replay.levelsDigest).c_str(), static_cast<int>(replay.startLevel) + 1,
      static_cast<unsigned>(replay.random.front), replay.random.words[0], replay.random.words[1],
      replay.random.words[2], static_cast<int>(replay.soundVolume),
      static_cast<int>(replay.musicVolume), replay.swapStereo ? "yes" : "no",
      static_cast<int>(replay.highestLevel) + 1, shell.firstPassDraws ? "draws" : "updates only",
      shell.paused ? ", paused" : "", shell.latchArmed ? ", START latched" : "",
      shell.latchSpent ? ", START spent" : "", static_cast<unsigned long long>(replay.PollCount()),
      static_cast<double>(replay.PollCount()) * 0.0065, replay.steps.size(),
      static_cast<int>(replay.score), static_cast<int>(replay.level) + 1,
      ReplayEndName(replay.end));
  return 0;
}

int Table(const char* path) {
  std::FILE* file = OpenRegularFile(path);
  if (file == nullptr) {
    std::fprintf(stderr, "zv-replay: cannot read %s: %s\n", path, std::strerror(errno));
    return 1;
  }
  std::string text;
  char buffer[4096];
  size_t got;
  // Reading stops once the text holds 1 MiB, so it can overshoot that by up to one buffer.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < (1u << 20)) {
    text.append(buffer, got);
  }
  std::fclose(file);
  CScoreTable table;
  std::string error;
  if (!table.Decode(text, &error)) {
    std::fprintf(stderr, "zv-replay: %s is damaged: %s\n", path, error.c_str());
    return 1;
  }
  int rank = 0;
  for (const ScoreEntry& entry : table.Entries()) {
    std::printf("%2d  %s  %9d  level %-3d  %-10s  %s\n", ++rank, entry.letters,
                static_cast<int>(entry.score), static_cast<int>(entry.level) + 1,
                entry.date.empty() ? "-" : entry.date.c_str(), entry.replay.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The worker's third argument is empty when no --levels was given, and then the default levels
  // file stays in use.
  if (argc == 4 && std::strcmp(argv[1], kWorkerFlag) == 0) {
    if (argv[3][0] != '\0') NameLevelsFile(argv[3]);
    Verify(argv[2]);
  }
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "verify") return VerifyAll(argc - 2, argv + 2);
  if (command == "info" && argc == 3) return Info(argv[2]);
  // Without a path the table is read from zentravok.scores in the current folder.
  if (command == "table" && argc <= 3) return Table(argc == 3 ? argv[2] : "zentravok.scores");
  return Usage();
}
