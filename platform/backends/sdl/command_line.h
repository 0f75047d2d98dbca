// The desktop programs' command line: `zentravok [FILE]` and
// `zentravok-editor [FILE]`, FILE being the levels file (maps.dat in the
// current folder without it).
#pragma once

#include <string>

#include "platform/program.h"

namespace desktop {

struct CommandLine {
  std::string levelsFile;  // empty: the default
  std::string replayFile;  // --replay FILE: watch a recorded game
  bool help = false;
  bool noVsync = false;
};

// On a mistake returns false with a one-line explanation in `error`.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error);

// The --help text: usage, options, the keys as the defaults give them, and
// the files the program reads and writes.
std::string CommandLineUsage(const char* command, ProgramKind kind);
// The keys part of it, also shown in the README.
std::string KeysHelp(ProgramKind kind);

}  // namespace desktop
