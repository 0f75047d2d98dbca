#include "game/shell/start_latch.h"

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/shell/game_state.h"

void CStartLatch::Step(bool startHeld) {
  CGameState* state = CGameState::Instance();
  if (state->paused) return;
  if (spent) {
    if (!startHeld) spent = false;
    return;
  }
  if (state->gameOver) {
    // During game over START belongs to the game-over menu; a press from
    // before the last death must not pause the next game when it starts.
    armed = false;
    return;
  }
  if (startHeld && !armed) {
    armed = true;
  } else if (!startHeld && armed) {
    state->paused = 1;
    CSoundManager::Instance()->Play(kSoundMenu, 256, 256, kPriorityInterface);
    armed = false;
  }
}

void CStartLatch::Consume() {
  armed = false;
  spent = true;
}
