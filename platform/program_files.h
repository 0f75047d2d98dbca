// Where the programs find their files. As on the console, the levels file and
// the settings file are in the working directory; a desktop entry point may
// place them elsewhere before the program runs.
#pragma once

#include <string>

struct ProgramFiles {
  std::string levels = "maps.dat";
  std::string settings = "zentravok.cfg";
};

ProgramFiles& TheProgramFiles();
