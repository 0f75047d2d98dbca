#include "game/shell/start_latch.h"

#include "game/audio/sound_manager.h"
#include "game/shell/game_state.h"

void CStartLatch::Step(bool startHeld) {
  CGameState* state = CGameState::Instance();
  if (state->paused) return;
  if (startHeld && !armed) {
    // During game over START opens nothing.
    if (!state->gameOver) armed = true;
  } else if (!startHeld && armed) {
    if (state->gameOver) return;
    state->paused = 1;
    CSoundManager::Instance()->Play(5, 256, 256, 2);
    armed = false;
  }
}
