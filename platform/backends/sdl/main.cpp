// The desktop program: SDL and the window are up before the program's entry
// runs, so a machine without a display fails before anything else happens.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/backends/sdl/command_line.h"
#include "platform/backends/sdl/desktop.h"
#include "platform/backends/sdl/desktop_files.h"
#include "platform/levels_path.h"
#include "platform/program.h"
#include "platform/replay_request.h"
#include "platform/safe_file.h"

namespace {

constexpr int kUsageStatus = 2;

// The game plays what it reads at start; a file named but not there is a
// mistake to report, not a reason to play the built-in arena. Opened as the
// game reads it, so a FIFO or a folder is refused here instead of blocking.
bool Readable(const char* path, std::string* reason) {
  std::FILE* file = OpenRegularFile(path);
  if (file == nullptr) {
    *reason = std::strerror(errno);
    return false;
  }
  errno = 0;
  const bool read = std::fgetc(file) != EOF || !std::ferror(file);
  if (!read) *reason = std::strerror(errno != 0 ? errno : EIO);
  std::fclose(file);
  return read;
}

// The name the program was started by ("zentravok" once installed, "game"
// in the build folder), for the usage line.
std::string CommandName(int argc, char** argv, const ProgramInfo& program) {
  if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') return program.name;
  const char* slash = std::strrchr(argv[0], '/');
  return slash != nullptr ? slash + 1 : argv[0];
}

}  // namespace

int main(int argc, char** argv) {
  const ProgramInfo& program = ThisProgram();
  desktop::CommandLine line;
  std::string error;
  if (!desktop::ParseCommandLine(argc, argv, &line, &error)) {
    std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
    return kUsageStatus;
  }
  if (line.help) {
    std::fputs(
        desktop::CommandLineUsage(CommandName(argc, argv, program).c_str(), program.kind).c_str(),
        stdout);
    return 0;
  }
  if (line.noVsync) desktop::RefuseVsync();
  if (!line.levelsFile.empty()) {
    if (program.kind == ProgramKind::Game && !Readable(line.levelsFile.c_str(), &error)) {
      std::fprintf(stderr, "%s: cannot read %s: %s\n", program.name, line.levelsFile.c_str(),
                   error.c_str());
      return 1;
    }
    NameLevelsFile(line.levelsFile.c_str());
  }
  if (!line.replayFile.empty()) {
    if (program.checkReplay == nullptr) {
      std::fprintf(stderr, "%s: --replay: this program has no replays\n", program.name);
      return kUsageStatus;
    }
    // A file that is no replay gets its one line and no window.
    if (program.checkReplay(line.replayFile.c_str()) != 0) return 1;
    RequestReplay(line.replayFile.c_str(), ReplayMode::kWatch);
  }
  if (!desktop::OpenDesktop(program)) return 1;
  desktop::PlaceProgramFiles(program, CommandName(argc, argv, program).c_str());
  const int status = program.run();
  desktop::ShutDown();
  return status;
}
