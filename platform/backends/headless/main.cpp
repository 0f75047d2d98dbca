// Entry of every headless executable: reads the command line, prepares the
// virtual console and runs the program in the directory it was given.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/button_script.h"
#include "platform/backends/headless/headless_run.h"
#include "platform/backends/headless/run_options.h"
#include "platform/levels_path.h"
#include "platform/png_writer.h"
#include "platform/program.h"
#include "platform/replay_request.h"

namespace {

constexpr int kUsageStatus = 2;

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", ThisProgram().name, message.c_str());
  return kUsageStatus;
}

// The program changes directory, so every other path on the command line is
// fixed to the directory the command was run in.
bool MakeAbsolute(std::string* path, const std::string& cwd) {
  if (path->empty() || (*path)[0] == '/') return true;
  if (cwd.empty()) return false;
  *path = cwd + "/" + *path;
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
  headless::RunOptions options;
  std::string error;
  if (!headless::ParseRunOptions(argc, argv, &options, &error)) return Fail(error);
  if (options.help) {
    std::fputs(headless::RunOptionsUsage(argv[0]).c_str(), stdout);
    return 0;
  }

  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr && errno == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  const std::string cwd = buffer[0] == '/' ? buffer.data() : "";
  for (std::string* path :
       {&options.dir, &options.inputPath, &options.dumpDir, &options.audioPath, &options.statePath,
        &options.digestPath, &options.levelsPath, &options.replayPath}) {
    if (!MakeAbsolute(path, cwd)) return Fail("cannot find the current directory");
  }
  NameLevelsFile(options.levelsPath.c_str());
  if (!options.replayPath.empty()) {
    if (ThisProgram().checkReplay == nullptr) return Fail("--replay: this program has no replays");
    // A file that is no replay gets its one line and nothing else.
    if (ThisProgram().checkReplay(options.replayPath.c_str()) != 0) return 1;
    RequestReplay(options.replayPath.c_str(), ReplayMode::kCheck);
  }

  std::unique_ptr<headless::ButtonScriptReader> script;
  if (!options.inputPath.empty()) {
    const std::string& path = options.inputPath;
    auto cannotRead = [&path](int cause) {
      return Fail("cannot read button script " + path +
                  (cause != 0 ? std::string(": ") + std::strerror(cause) : std::string()));
    };
    struct stat info;
    const bool found = stat(path.c_str(), &info) == 0;
    if (found && S_ISDIR(info.st_mode)) return cannotRead(EISDIR);
    if (found && S_ISREG(info.st_mode) &&
        static_cast<uint64_t>(info.st_size) > headless::ButtonScriptReader::kMaxFileBytes) {
      return Fail("button script " + path + " is " + std::to_string(info.st_size) +
                  " bytes; a script file holds at most " +
                  std::to_string(headless::ButtonScriptReader::kMaxFileBytes >> 20) + " MiB");
    }
    errno = 0;
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*file) return cannotRead(errno);
    // A file is checked whole before the run starts, a line at a time, and
    // read again as the run goes; a pipe can be read only once, as it goes.
    if (found && S_ISREG(info.st_mode)) {
      headless::ButtonScriptReader check(std::move(file));
      headless::ButtonStep step;
      while (check.Next(&step)) {
      }
      if (check.ReadFailed()) return cannotRead(errno);
      if (!check.Errors().empty()) {
        headless::PrintScriptErrors(stderr, path, check.Errors());
        return kUsageStatus;
      }
      errno = 0;
      file = std::make_unique<std::ifstream>(path, std::ios::binary);
      if (!*file) return cannotRead(errno);
    }
    script = std::make_unique<headless::ButtonScriptReader>(std::move(file));
  }

  if (!options.dir.empty() && !IsDirectory(options.dir)) {
    return Fail("--dir " + options.dir + " is not an existing directory");
  }
  if (!options.dumpDir.empty() && !PngAvailable()) {
    return Fail("--dump: this build has no PNG writer; compare frames with --digest FILE");
  }
  if (!options.dumpDir.empty() && !IsDirectory(options.dumpDir) &&
      mkdir(options.dumpDir.c_str(), 0777) != 0) {
    return Fail("cannot create --dump directory " + options.dumpDir + ": " + std::strerror(errno));
  }
  // The state is written only at the end; a typo in its folder should not
  // cost a whole run.
  if (!options.statePath.empty()) {
    const std::string folder = options.statePath.substr(0, options.statePath.rfind('/'));
    if (!folder.empty() && !IsDirectory(folder)) {
      return Fail("cannot write --state " + options.statePath + ": no directory " + folder);
    }
  }
  if (!headless::BeginRun(options, std::move(script), &error)) {
    return Fail(error);
  }
  if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) {
    return Fail("cannot change to " + options.dir + ": " + std::strerror(errno));
  }
  headless::EndRun(ThisProgram().run());
}
