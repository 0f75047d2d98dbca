// One playtest run is one level of a levels file played from its start, in a
// process of its own: the game keeps its world in singletons, so every run
// gets a fresh process (the tool's own program, started again), and two or
// more run side by side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Who plays: the steady autopilot, or the one with human limits.
enum class PlaytestPlayer : int32_t { kSteady = 0, kHuman = 1 };

const char* PlayerName(PlaytestPlayer player);

struct PlaytestJob {
  int level = 0;           // level index, counted from 0 (plays map level mod N)
  uint32_t seed = 1;       // what the game's one SeedRand() gets
  bool idle = false;       // a ship that never touches a button: stops at its first death
  uint32_t maxFrames = 0;  // displayed frames of the level before the run is cut off
  // Where the run's recorded game goes (absolute; empty: nowhere), named
  // level-LLL-seed-S.zvr.
  std::string replaysDir;
  // When set, the run's sound is recorded as AUDIO_DIR/level-LL-seed-S.wav,
  // with a .txt beside it that lists where each of the player's death
  // sounds starts in it (in stereo frames).
  std::string audioDir;
  PlaytestPlayer player = PlaytestPlayer::kSteady;
  // A whole game: from `level` on, each cleared level goes on to the next,
  // until the game is over, a level reaches the bound or this many levels
  // are cleared. 0: the one level only.
  int campaignLevels = 0;
};

enum class PlaytestEnd : int32_t {
  kCleared = 0,    // the ship carried five disks
  kGameOver = 1,   // all lives lost
  kTimeUp = 2,     // the run reached its bound
  kDied = 3,       // an idle ship's first death
  kFailed = 4,     // the process did not report (crashed, or the level never started)
  kCompleted = 5,  // a whole game that cleared all its levels
};

// Fixed layout: a worker writes it whole through a pipe.
struct PlaytestOutcome {
  PlaytestEnd end = PlaytestEnd::kFailed;
  uint32_t frames = 0;  // displayed frames of the level when the run ended
  int32_t livesLost = 0;
  int32_t score = 0;
  uint32_t kindsMet = 0;  // bit k: a creature of kind k was in the arena
  int32_t disks = 0;
  int32_t levelReached = 0;  // counted from 1: the level the run ended on
};

// The hidden command line of a worker process: zv-playtest --worker LEVEL
// SEED IDLE MAX_FRAMES RESULT_FD DIR REPLAYS_DIR ("-" for none) PLAYER
// CAMPAIGN_LEVELS [AUDIO_DIR].
constexpr const char* kWorkerFlag = "--worker";

// Plays one job in this process and ends it: the outcome goes to `resultFd`.
[[noreturn]] void PlayPlaytestJob(const PlaytestJob& job, int resultFd, const std::string& dir);

// The names a recorded run's files take in its job's audio folder.
std::string PlaytestRecordingName(const PlaytestJob& job);

// Plays every job, `workers` processes at a time, in the directory `dir`
// (which holds the maps.dat to play). The outcomes are in the jobs' order,
// whatever order the workers finish in.
std::vector<PlaytestOutcome> RunPlaytestJobs(const std::vector<PlaytestJob>& jobs, int workers,
                                             const std::string& dir);
