// Entry of every headless executable: reads the command line, prepares the
// virtual console and runs the program in the directory it was given.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backends/headless/button_script.h"
#include "platform/backends/headless/headless_run.h"
#include "platform/backends/headless/run_options.h"
#include "platform/levels_path.h"
#include "platform/png_writer.h"
#include "platform/program.h"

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
  for (std::string* path : {&options.dir, &options.inputPath, &options.dumpDir, &options.audioPath,
                            &options.statePath, &options.digestPath, &options.levelsPath}) {
    if (!MakeAbsolute(path, cwd)) return Fail("cannot find the current directory");
  }
  NameLevelsFile(options.levelsPath.c_str());

  std::vector<headless::ButtonStep> script;
  if (!options.inputPath.empty()) {
    std::ifstream file(options.inputPath, std::ios::binary);
    std::ostringstream text;
    // An empty file is a script of no steps; inserting its (absent) bytes
    // would report a failure, so only a failed read of the file counts.
    if (file) {
      errno = 0;
      if (file.peek() != std::char_traits<char>::eof()) text << file.rdbuf();
    }
    if (!file || file.bad() || !text) {
      const int cause = errno;
      return Fail("cannot read button script " + options.inputPath +
                  (cause != 0 ? std::string(": ") + std::strerror(cause) : std::string()));
    }
    std::vector<headless::ScriptError> errors;
    if (!headless::ParseButtonScript(text.str(), &script, &errors)) {
      for (const headless::ScriptError& bad : errors) {
        std::fprintf(stderr, "%s:%d: %s\n", options.inputPath.c_str(), bad.line,
                     bad.message.c_str());
      }
      return kUsageStatus;
    }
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
  if (!headless::BeginRun(options, !options.inputPath.empty(), std::move(script), &error)) {
    return Fail(error);
  }
  if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) {
    return Fail("cannot change to " + options.dir + ": " + std::strerror(errno));
  }
  headless::EndRun(ThisProgram().run());
}
