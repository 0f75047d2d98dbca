// What a back end needs to know of the program it runs. Each executable
// defines ThisProgram() once, so the back end is chosen at link time and the
// program at link time too.
#pragma once

#include <cstdio>

enum class ProgramKind { Game, Editor };

struct ProgramInfo {
  ProgramKind kind;
  const char* name;         // "game", "editor": the headless state's "program"
  const char* windowTitle;  // the desktop window's title
  int (*run)();             // the program's entry; its result is the exit status
  // Writes the headless --state JSON object (may be null).
  void (*writeState)(std::FILE* out);
};

const ProgramInfo& ThisProgram();
