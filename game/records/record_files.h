// Where the high-score table and the recorded games live: beside the
// settings file, as zentravok.scores and the folder zentravok-replays/,
// written as safely as every file the game writes.
#pragma once

#include <string>

#include "game/records/replay_file.h"
#include "game/records/score_table.h"

constexpr const char kScoresFileName[] = "zentravok.scores";
constexpr const char kReplaysFolderName[] = "zentravok-replays";
// The most recent game, whatever its end, so that any game can be watched
// or proven afterwards.
constexpr const char kLastGameReplay[] = "last.zvr";

std::string ScoresFile();
std::string ReplaysFolder();

// Reads the table. A missing file is an empty table; a damaged one is
// renamed aside (zentravok.scores.damaged, -2, ...) with one line on stderr,
// and the table starts empty. A table that is there but cannot be read (no
// permission, not a regular file) is left alone: `keep` is then false, and
// nothing is to be saved over it.
CScoreTable LoadScoreTable(bool* keep = nullptr);
// False, with one line on stderr, when the table could not be saved.
bool SaveScoreTable(const CScoreTable& table);

// Writes a replay into the replays folder, creating the folder when needed.
bool SaveReplay(const std::string& name, const Replay& replay);
void RemoveReplay(const std::string& name);

// The digest and size of the levels file as it stands (size 0 and the
// digest of nothing when there is none).
void DigestLevelsFile(Sha256Digest* digest, uint32_t* size);
