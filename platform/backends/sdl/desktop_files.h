// Where the desktop programs keep their files. Started in a folder holding
// maps.dat, they behave exactly as the console does: both files in the
// working directory. An installed game started anywhere else plays the
// installed levels and keeps its settings in the user's configuration folder
// (the XDG convention), so progress survives. Headless runs never come here.
#pragma once

#include <string>

#include "platform/program.h"

namespace desktop {

// What the choice depends on, gathered from the machine.
struct FileFacts {
  std::string workingDir;       // for the messages
  bool levelsNamed = false;     // the user named the levels file on the command line
  bool levelsHere = false;      // maps.dat can be read in the working directory
  std::string installedLevels;  // the installed maps.dat where one was found
  std::string installedWhere;   // where an installed maps.dat would be
  std::string configDir;        // <config home>/zentravok; empty without a home
};

struct FileChoice {
  // Where the files go; empty keeps the console's place (or the named file).
  std::string levels;
  std::string settings;
  bool needsConfigDir = false;  // create configDir before the program runs
  std::string message;          // one line for stderr, or empty
};

FileChoice ChooseProgramFiles(ProgramKind kind, const char* programName, const FileFacts& facts);

// <XDG_CONFIG_HOME or ~/.config>/zentravok; empty when neither is known.
// Only an absolute XDG_CONFIG_HOME counts, as the convention says.
std::string ConfigDir(const char* xdgConfigHome, const char* home);

// mkdir -p with the XDG convention's 0700 for the folders it creates.
bool MakeConfigDirs(const std::string& dir);

// Gathers the facts, makes the choice, says what is missing and names the
// files chosen. Called by the desktop entry point before the program runs;
// `command` is the name it was started by, for the messages.
void PlaceProgramFiles(const ProgramInfo& program, const char* command);

}  // namespace desktop
