// Runs the whole program (game or editor) on the headless console for one
// fuzz input, in a child process: every input starts from a program that has
// never run, as a real start does, and the singletons need no resetting.
// What the child covered is handed back to the fuzzer, and a crash, a
// sanitizer report, a leak or a failed check in the child fails the input.
//
// Input layout:
//   byte 0     flags: 1 skip the title screen (game), 2 a settings file of 16
//              bytes follows the steps, 4 no levels file at all
//   bytes 1-2  the seed (little-endian)
//   byte 3     the number of button steps N
//   N x 4      a step: polls to hold (0..255), then 24 bits of buttons
//   [16]       the settings file, when flag 2 is set
//   rest       the levels file (maps.dat)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ProgramRun {
  uint64_t frames;          // the run ends after this many presented frames
  void (*checkAtEnd)();     // runs in the child when the program ends
  const uint8_t* mapsData;  // the levels file as written (null: none)
  size_t mapsSize;
};

// Parses the input, runs the program in a child and waits for it.
void RunProgramForked(const uint8_t* data, size_t size, uint64_t frames, void (*checkAtEnd)());

// The levels file the current input wrote (for checks in the child).
const ProgramRun& CurrentRun();
