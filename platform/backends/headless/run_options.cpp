/*
 * Parses the headless command line into a fresh RunOptions. Flags set booleans, value options take
 * the next argument, numbers are checked digit by digit against a limit, and the rules that join
 * two options are checked once every argument has been read. RunOptionsUsage holds the matching
 * help text.
 */
#include "platform/backends/headless/run_options.h"

#include <cctype>
#include <cstring>

namespace headless {

namespace {

// Only plain decimal digits are accepted, so an empty string, a sign, a space or hex is refused.
// The limit is tested after each digit: with UINT32_MAX as the limit, '4294967296' fails on its
// last digit.
bool ParseUnsigned(const char* text, uint64_t limit, uint64_t* value) {
  if (*text == '\0') return false;
  uint64_t result = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (!std::isdigit(static_cast<unsigned char>(*c))) return false;
    result = result * 10 + static_cast<uint64_t>(*c - '0');
    if (result > limit) return false;
  }
  *value = result;
  return true;
}

}  // namespace

bool ParseRunOptions(int argc, const char* const* argv, RunOptions* options, std::string* error) {
  *options = RunOptions();
  bool dumpEveryGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // --help is only noted and parsing goes on, so an unknown option after it still fails. The
    // checks at the end that join two options are waived under --help.
    if (option == "--help" || option == "-h") {
      options->help = true;
      continue;
    }
    if (option == "--no-sound") {
      options->noSound = true;
      continue;
    }
    if (option == "--realtime") {
      options->realtime = true;
      continue;
    }
    // Any other argument, including a bare word, is an unknown option; no positional arguments are
    // taken.
    const bool takesValue = option == "--dir" || option == "--input" || option == "--frames" ||
                            option == "--seed" || option == "--dump" || option == "--dump-every" ||
                            option == "--audio" || option == "--state" || option == "--digest" ||
                            option == "--levels" || option == "--replay";
    if (!takesValue) {
      *error = "unknown option '" + option + "' (see --help)";
      return false;
    }
    if (i + 1 >= argc) {
      *error = option + " needs a value";
      return false;
    }
    // The value is taken even when it starts with '-': '--dir --frames' sets the folder to
    // '--frames'.
    const char* value = argv[++i];
    uint64_t number = 0;
    if (option == "--frames") {
      // 0 is refused because FlipBuffers reads a frames value of 0 as having no limit.
      if (!ParseUnsigned(value, UINT64_MAX / 10, &number) || number == 0) {
        *error = "--frames needs a whole number of at least 1, got '" + std::string(value) + "'";
        return false;
      }
      options->frames = number;
    } else if (option == "--seed") {
      if (!ParseUnsigned(value, UINT32_MAX, &number)) {
        *error =
            "--seed needs a whole number from 0 to 4294967295, got '" + std::string(value) + "'";
        return false;
      }
      // The limit checked above makes this cast exact.
      options->seed = static_cast<uint32_t>(number);
    } else if (option == "--dump-every") {
      // 0 is refused because FlipBuffers divides the frame number by dumpEvery.
      if (!ParseUnsigned(value, UINT32_MAX, &number) || number == 0) {
        *error =
            "--dump-every needs a whole number of at least 1, got '" + std::string(value) + "'";
        return false;
      }
      options->dumpEvery = static_cast<uint32_t>(number);
      dumpEveryGiven = true;
    } else {
      // An empty path is refused, because main and the console read an empty path as the option
      // not being given.
      if (*value == '\0') {
        *error = option + " needs a non-empty value";
        return false;
      }
      // The chain ends with levelsPath because, after the three numeric options, --levels is the
      // only value option left.
      std::string* target = option == "--dir"      ? &options->dir
                            : option == "--input"  ? &options->inputPath
                            : option == "--dump"   ? &options->dumpDir
                            : option == "--audio"  ? &options->audioPath
                            : option == "--digest" ? &options->digestPath
                            : option == "--state"  ? &options->statePath
                            : option == "--replay" ? &options->replayPath
                                                   : &options->levelsPath;
      *target = value;
    }
  }
  // These checks wait until every argument is read, so the order of the options does not matter.
  if (!options->replayPath.empty() && !options->inputPath.empty() && !options->help) {
    *error = "--replay plays the recorded buttons; it takes no --input";
    return false;
  }
  if (dumpEveryGiven && options->dumpDir.empty() && !options->help) {
    *error = "--dump-every needs --dump DIR";
    return false;
  }
  return true;
}

std::string RunOptionsUsage(const char* executable) {
  // The text lists the same options that takesValue accepts, along with the three flags.
  return std::string("Usage: ") + executable +
         " [options]\n"
         "Runs the program on a virtual console: scripted buttons, a clock that moves\n"
         "only when the program waits, and frames and sound captured to files.\n"
         "\n"
         "  --dir DIR         working directory (must exist): maps.dat and\n"
         "                    zentravok.cfg are read and written there\n"
         "  --levels FILE     the levels file to play or edit instead of maps.dat in\n"
         "                    DIR; the editor starts a FILE that does not exist yet\n"
         "                    as one blank map, and saving creates it\n"
         "  --input FILE      button script: one step per line, COUNT [BUTTON ...],\n"
         "                    holding those buttons for COUNT polls; # starts a comment.\n"
         "                    Buttons: UP DOWN LEFT RIGHT UPLEFT UPRIGHT DOWNLEFT\n"
         "                    DOWNRIGHT A B X Y L R START SELECT VOLUP VOLDOWN.\n"
         "                    Without it no button is ever held.\n"
         "  --frames N        stop after N presented frames\n"
         "  --seed S          the wall-clock seconds the program sees (default 0)\n"
         "  --dump DIR        write presented frames as DIR/frame-000001.png, ...\n"
         "  --dump-every K    only every K-th presented frame (default 1)\n"
         "  --digest FILE     write one line per presented frame: its number and a\n"
         "                    64-bit digest of its pixels (to compare builds)\n"
         "  --audio FILE      record what the program played as a WAV file\n"
         "  --state FILE      at the end, write a JSON summary of the program's state\n"
         "  --replay FILE     (game) re-run a recorded game instead of the title, print\n"
         "                    its final score and level, and exit with 1 when they are\n"
         "                    not the recorded ones or the levels file is another\n"
         "  --no-sound        the sound device cannot be opened\n"
         "  --realtime        pace with the real clock instead of the virtual one\n"
         "  --help            show this text\n"
         "\n"
         "The run ends when the script is used up, after --frames, or when the program\n"
         "ends itself. Paths are taken relative to the directory the command runs in.\n"
         "Exit status: the program's own; 0 when the script, --frames or the program's\n"
         "return to the launcher ended the run; 2 for a bad command line or script, or\n"
         "an output file that could not be written.\n";
}

}  // namespace headless
