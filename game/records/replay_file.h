// A recorded game: everything a game from NEW GAME to its end depends on (the
// levels file, the starting level, the random generator, the state of the
// loop and the menu it started in) and every poll's buttons, with the result
// it reached. Played back on any build it reaches the same result. The byte
// layout is in docs/replay-format.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/records/sha256.h"
#include "game/world/random.h"

constexpr char kReplayMagic[8] = {'Z', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr uint16_t kReplayVersion = 1;
// A run of one button state is at most this many polls long in one step.
constexpr uint32_t kReplayStepPolls = 4096;

// How a recorded game ended.
enum class ReplayEnd : uint8_t {
  kGameOver = 0,  // the last life was lost
  kQuit = 1,      // QUIT, or the window was closed
  kNewGame = 2,   // NEW GAME from the pause menu started another game
  kCut = 3,       // the recording was cut off before the game ended (a tool's time limit)
};
const char* ReplayEndName(ReplayEnd end);

// The frame loop and the menu as they stood when the recorded polls begin.
struct ReplayShell {
  bool firstPassDraws = true;
  bool paused = false;
  bool latchArmed = false;
  bool latchSpent = false;
  bool menuWasShown = false;
  // The window was closed in the pass of the last recorded poll (the game
  // ends at the end of that pass, as QUIT does).
  bool closedAtEnd = false;
  int32_t gameOverScale = 700;
  int32_t gameOverStep = 8;
  int32_t menuSelected = 0;
  int32_t menuPulse = 31;
  int32_t menuPulseStep = -1;
  int32_t menuPendingAction = 0;
  int32_t menuRepeatCount = 0;
  int32_t menuInSettings = 0;
  int32_t menuButtonHeld = 0;
  int32_t menuChosenLevel = 0;
  int32_t menuSidesHeld = 0;
};

// One run of polls with the same buttons (input.h's HeldBit).
struct ReplayStep {
  uint32_t held = 0;
  uint32_t polls = 0;  // 1 .. kReplayStepPolls
};

struct Replay {
  Sha256Digest levelsDigest{};
  uint32_t levelsSize = 0;
  int32_t startLevel = 0;  // level index, counted from 0
  CRandom::State random{};
  // The settings the game started with: the sound they make, and the levels
  // the menus offer.
  int32_t soundVolume = 128;
  int32_t musicVolume = 256;
  uint8_t swapStereo = 0;
  int32_t highestLevel = 0;
  ReplayShell shell;
  // The result as recorded.
  int32_t score = 0;
  int32_t level = 0;  // level index reached, counted from 0
  ReplayEnd end = ReplayEnd::kCut;
  std::vector<ReplayStep> steps;

  uint64_t PollCount() const;
  // Adds one poll's buttons, lengthening the last step where it can.
  void AddPoll(uint32_t held);
};

// The whole file.
std::vector<uint8_t> EncodeReplay(const Replay& replay);

enum class ReplayError {
  kNone,
  kForeign,    // not a replay at all
  kVersion,    // a replay of another version of the format
  kTruncated,  // shorter than its header says
  kDamaged,    // the check sum or a field does not hold
};

// Reads a whole file's bytes; on failure says why in `error` (one line,
// without the file's name) and leaves `replay` unspecified.
ReplayError DecodeReplay(const uint8_t* data, std::size_t size, Replay* replay, std::string* error);

// Reads the file at `path`: a file that cannot be read is named in `error`.
bool ReadReplayFile(const char* path, Replay* replay, std::string* error);
