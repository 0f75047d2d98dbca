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
  // Reads a recorded game before anything is opened: 0 when it can be played,
  // else 1 after one line on stderr. Null: the program has no replays.
  int (*checkReplay)(const char* path);
};

const ProgramInfo& ThisProgram();
