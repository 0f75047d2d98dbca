// The headless executables' command line.
#pragma once

#include <cstdint>
#include <string>

namespace headless {

struct RunOptions {
  std::string dir;        // working directory of the program
  std::string inputPath;  // button script
  uint64_t frames = 0;    // 0: no limit
  uint32_t seed = 0;      // what WallClockSeconds returns
  std::string dumpDir;    // PNG frames
  uint32_t dumpEvery = 1;
  std::string digestPath;  // one digest line per presented frame
  std::string audioPath;   // WAV capture
  std::string statePath;   // JSON summary at the end
  std::string levelsPath;  // the levels file, instead of maps.dat in dir
  std::string replayPath;  // a recorded game to re-run instead of the title
  bool noSound = false;
  bool realtime = false;
  bool help = false;
};

// Fills `options` from argv; on a mistake returns false with a one-line
// explanation in `error`.
bool ParseRunOptions(int argc, const char* const* argv, RunOptions* options, std::string* error);

// The --help text for the named executable.
std::string RunOptionsUsage(const char* executable);

}  // namespace headless
