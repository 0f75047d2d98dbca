/*
 * Captures the state a game starts from at NEW GAME, then records every input poll through the
 * poll tap in run-length steps, and finally hands the finished replay to the score keeper. Begin
 * opens a recording that waits for SetShell, and polls are recorded only after that call. The
 * first poll after a game over, or a direct End, closes the recording and leaves an empty replay
 * behind.
 */
#include "game/records/game_recorder.h"

#include "game/audio/sound_manager.h"
#include "game/player/player.h"
#include "game/records/score_keeper.h"
#include "game/shell/game_state.h"
#include "game/world/level_manager.h"
#include "game/world/random.h"

namespace {

// Enough steps for a long game without growing the list while it is played.
constexpr size_t kStepsReserved = 1u << 16;

}  // namespace

CGameRecorder* CGameRecorder::Instance() {
  // Created on first use and never deleted.
  static CGameRecorder* instance = new CGameRecorder();
  return instance;
}

void CGameRecorder::NoteLevelsFile(const Sha256Digest& digest, uint32_t size) {
  levelsDigest = digest;
  levelsSize = size;
}

void CGameRecorder::Begin() {
  const CSoundManager* sound = CSoundManager::Instance();
  replay = Replay();
  replay.steps.reserve(kStepsReserved);
  replay.levelsDigest = levelsDigest;
  replay.levelsSize = levelsSize;
  replay.startLevel = CLevelManager::Instance()->level + 1;
  replay.random = CRandom::Instance()->Save();
  replay.soundVolume = sound->soundVolume;
  replay.musicVolume = sound->musicVolume;
  replay.swapStereo = sound->swapStereo;
  replay.highestLevel = CGameState::Instance()->highestLevel;
  recording = true;
  // Until SetShell, polls pass through unrecorded and NoteClose has no effect.
  awaitingShell = true;
}

void CGameRecorder::SetShell(const ReplayShell& shell) {
  replay.shell = shell;
  awaitingShell = false;
}

void CGameRecorder::NoteClose() {
  if (recording && !awaitingShell) replay.shell.closedAtEnd = true;
}

bool CGameRecorder::End(ReplayEnd end, Replay* finished) {
  if (!recording) return false;
  recording = false;
  awaitingShell = false;
  const CPlayer* player = FindPlayer(1);
  replay.score = player != nullptr ? player->score : 0;
  replay.level = CLevelManager::Instance()->level;
  replay.end = end;
  *finished = std::move(replay);
  // A fresh replay replaces the moved-from one, so the next Begin or End starts clean.
  replay = Replay();
  return true;
}

uint32_t CGameRecorder::Polled(uint32_t held) {
  // Held is returned unchanged on every path: the tap only observes the input.
  if (!recording || awaitingShell) return held;
  if (CGameState::Instance()->gameOver) {
    // The poll that reveals the game over is not itself recorded.
    EndRecordedGame(ReplayEnd::kGameOver);
    return held;
  }
  replay.AddPoll(held);
  return held;
}

void EndRecordedGame(ReplayEnd end) {
  Replay finished;
  if (CGameRecorder::Instance()->End(end, &finished)) {
    CScoreKeeper::Instance()->GameEnded(finished);
  }
}
