// Records the game in play, from NEW GAME to its end, through the input
// poll: what the game starts from, then every poll's buttons. Works the same
// on every back end, as all of them poll the same way.
#pragma once

#include "game/records/replay_file.h"
#include "platform/input.h"

class CGameRecorder : public CPollTap {
 public:
  static CGameRecorder* Instance();

  // The levels file the game read at start-up, as recordings name it.
  void NoteLevelsFile(const Sha256Digest& digest, uint32_t size);

  // At NEW GAME, once the level index is set and before the world is cleared
  // or the level starts.
  void Begin();
  bool Recording() const { return recording; }
  // The loop's and the menu's state are taken at the start of the first pass
  // after NEW GAME, before its poll: the polls are recorded from there on.
  bool AwaitingShell() const { return recording && awaitingShell; }
  void SetShell(const ReplayShell& shell);
  // The window was closed in this pass: the game ends at its end.
  void NoteClose();

  // Ends the game in play as it stands now: its result is measured and the
  // replay handed back. False when nothing was being recorded.
  bool End(ReplayEnd end, Replay* finished);

  // Records the poll; the first poll after a game over ends the recording
  // and hands it to the score keeper.
  uint32_t Polled(uint32_t held) override;

 private:
  CGameRecorder() = default;

  Sha256Digest levelsDigest{};
  uint32_t levelsSize = 0;
  bool recording = false;
  bool awaitingShell = false;
  Replay replay;
};

// The game in play ends as `end` says: a recorded one goes to the score
// keeper (the last game, and the table where its score enters).
void EndRecordedGame(ReplayEnd end);
