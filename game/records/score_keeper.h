// Keeps the high-score table and the recorded games behind it: every game
// that ends is kept as the last game, and a game over whose score enters the
// table takes its place there with its replay, then asks for the player's
// letters.
#pragma once

#include "game/records/replay_file.h"
#include "game/records/score_table.h"

class CScoreKeeper {
 public:
  static CScoreKeeper* Instance();

  // Reads the table (once; a damaged one is put aside).
  void Open();
  const CScoreTable& Table() const { return table; }

  void GameEnded(const Replay& replay);

  // A new entry waits for its letters.
  bool WantsLetters() const { return entryIndex >= 0; }
  // 1 for the best place.
  int EntryRank() const { return entryIndex + 1; }
  void EnterLetters(const char letters[3]);

 private:
  CScoreKeeper() = default;
  std::string NextReplayName() const;

  CScoreTable table;
  bool opened = false;
  // False when the table file is there but could not be read.
  bool saves = true;
  int entryIndex = -1;
};
