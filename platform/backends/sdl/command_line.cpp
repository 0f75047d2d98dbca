#include "platform/backends/sdl/command_line.h"

namespace desktop {

bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error) {
  *line = CommandLine();
  bool optionsEnded = false;
  bool fileGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && (argument == "--help" || argument == "-h")) {
      line->help = true;
      continue;
    }
    if (!optionsEnded && argument == "--replay") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        *error = "--replay needs a recorded game's file";
        return false;
      }
      line->replayFile = argv[++i];
      continue;
    }
    // "-" is a name like any other here; a file whose name starts with a
    // dash is given after "--" or as ./-name.
    if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      *error = "unknown option '" + argument + "' (see --help)";
      return false;
    }
    if (fileGiven) {
      *error = "only one levels file can be given (see --help)";
      return false;
    }
    if (argument.empty()) {
      *error = "the levels file name is empty";
      return false;
    }
    line->levelsFile = argument;
    fileGiven = true;
  }
  return true;
}

std::string CommandLineUsage(const char* program) {
  return std::string("Usage: ") + program +
         " [--replay REPLAY] [FILE]\n"
         "FILE is the levels file (default: maps.dat in the current folder).\n"
         "The game's --replay REPLAY plays a recorded game (zentravok-replays/*.zvr)\n"
         "with picture and sound instead of the title; START leaves.\n"
         "The editor starts a FILE that does not exist yet with one blank map;\n"
         "SAVE MAPS creates it.\n";
}

}  // namespace desktop
