// The desktop programs' command line: `game [FILE]` and `editor [FILE]`,
// FILE being the levels file (maps.dat in the current folder without it).
#pragma once

#include <string>

namespace desktop {

struct CommandLine {
  std::string levelsFile;  // empty: the default
  std::string replayFile;  // --replay FILE: watch a recorded game
  bool help = false;
};

// On a mistake returns false with a one-line explanation in `error`.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error);

// The --help text for the named program.
std::string CommandLineUsage(const char* program);

}  // namespace desktop
