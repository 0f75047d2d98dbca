/*
 * Parses the desktop programs' arguments into a CommandLine and builds their help text.
 * ParseCommandLine walks argv once: options are recognised only until a "--", and at most one
 * non-option argument becomes the levels file. KeysHelp lists each console button with the keys
 * and pad buttons a fresh KeyTable binds, then the fixed keys and, for the editor, the mouse and
 * shortcut rows. CommandLineUsage wraps that with the usage, options and files sections.
 */
#include "platform/backends/sdl/command_line.h"

#include <cstdio>

#include "platform/key_table.h"

namespace desktop {
namespace {

// Pads the name to 22 columns so the descriptions line up; snprintf cuts anything past 159
// characters.
std::string Row(const std::string& what, const std::string& how) {
  char line[160];
  std::snprintf(line, sizeof line, "  %-22s %s\n", what.c_str(), how.c_str());
  return line;
}

// Joins the keyboard keys, then the pad buttons, of one table line into a comma-separated list.
std::string DefaultKeysOf(const controls::KeyTable& table, int line, bool game) {
  std::string text;
  for (const std::string& key : table.KeysOf(line)) {
    // In the editor Ctrl only holds the shortcuts.
    if (!game && key == "ControlLeft") continue;
    if (!text.empty()) text += ", ";
    text += controls::KeyLabel(key);
  }
  for (controls::PadButton button : table.PadButtonsOf(line)) {
    if (!text.empty()) text += ", ";
    text += "PAD " + controls::PadButtonLabel(button);
  }
  // Desktop pads put their main action at the bottom: in the game it fires.
  if (game && controls::ConsoleButtonOfLine(line) == &controls::kConsoleButtons[8]) {
    text += ", PAD BOTTOM";
  }
  return text;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line, std::string* error) {
  *line = CommandLine();
  // After a "--", every argument, even "--help" or "-x", is taken as the file name.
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
      // The value must exist and be non-empty; it is consumed by advancing i, so "--replay --help"
      // takes "--help" as the file.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        *error = "--replay needs a recorded game's file";
        return false;
      }
      line->replayFile = argv[++i];
      continue;
    }
    if (!optionsEnded && argument == "--no-vsync") {
      line->noVsync = true;
      continue;
    }
    // "-" is a name like any other here; a file whose name starts with a
    // dash is given after "--" or as ./-name.
    if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      *error = "unknown option '" + argument + "' (see --help)";
      return false;
    }
    // A second file is refused even after "--", as in "a.dat -- b.dat".
    if (fileGiven) {
      *error = "only one levels file can be given (see --help)";
      return false;
    }
    // An empty argument gets past the dash check, so it is refused here.
    if (argument.empty()) {
      *error = "the levels file name is empty";
      return false;
    }
    line->levelsFile = argument;
    fileGiven = true;
  }
  return true;
}

std::string KeysHelp(ProgramKind kind) {
  const bool game = kind == ProgramKind::Game;
  // The table is constructed fresh here, so the rows show the bindings it starts with.
  const controls::KeyTable table;
  std::string text = game ? "Keys (the game's CONTROLS page, F2 on its SETTINGS page, changes "
                            "them):\n"
                          : "Keys (as the game's CONTROLS page sets them):\n";
  // One row per console button, in kConsoleButtons' order.
  for (const controls::ConsoleButton& button : controls::kConsoleButtons) {
    text += Row(button.name, DefaultKeysOf(table, button.line, game));
  }
  text += Row("ESCAPE", game ? "pause in play; in a menu, resume (never chooses an item)"
                             : "the menu; in the menu, RESUME EDITING");
  text += Row("F11, ALT ENTER", "full screen on and off");
  if (!game) {
    text += "Mouse and shortcuts:\n";
    text += Row("pointer", "moves the cursor; the bottom row is the toolbar");
    text += Row("left / right button", "paint / clear cells; on the toolbar as A / X");
    text += Row("wheel", "next / previous wall kind (VOL UP / VOL DOWN)");
    text += Row("PAGE UP / PAGE DOWN", "previous / next map (L / R)");
    text += Row("CTRL Z", "undo (Y), a deleted map too");
    text += Row("CTRL Y, CTRL SHIFT Z", "redo (B)");
    text += Row("CTRL S", "save, as SAVE MAPS does");
  }
  return text;
}

// The usage line names the command as it was passed in; only the game's usage line offers
// --replay.
std::string CommandLineUsage(const char* command, ProgramKind kind) {
  const bool game = kind == ProgramKind::Game;
  std::string text = std::string("Usage: ") + command +
                     (game ? " [--no-vsync] [--replay REPLAY] [FILE]\n" : " [--no-vsync] [FILE]\n");
  text += game ? "Zentravok, an arena shooter, in a window.\n"
               : "The Zentravok level editor, in a window.\n";
  text += game ? "FILE is the levels file to play (default: maps.dat in the current folder,\n"
                 "or the installed levels).\n"
               : "FILE is the levels file to edit (default: maps.dat in the current folder).\n"
                 "A FILE that does not exist yet starts with one blank map; SAVE MAPS\n"
                 "creates it.\n";
  text +=
      "\nOptions:\n"
      "  --no-vsync   show each frame at once instead of at the display's refresh\n"
      "               (may tear; also \"vsync off\" in desktop.cfg)\n"
      "  -h, --help   this help\n\n";
  text += KeysHelp(kind);
  text += "\nFiles:\n";
  text += game ? "  maps.dat       the levels, read at start\n"
               : "  maps.dat       the levels, read at start and written by SAVE MAPS\n";
  text +=
      "  zentravok.cfg  the game's settings: beside maps.dat in a folder holding\n"
      "                 one, else in $XDG_CONFIG_HOME/zentravok (~/.config/zentravok)\n"
      "  desktop.cfg    the window's scale and full screen, vsync and the controls,\n"
      "                 in $XDG_CONFIG_HOME/zentravok (~/.config/zentravok)\n";
  // Only the editor lists the recovery file.
  if (!game) {
    text += "  FILE.recovered the unsaved maps, when the editor is ended by SIGTERM or SIGINT\n";
  }
  return text;
}

}  // namespace desktop
