#include "game/shell/user_request_answers.h"

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/shell/game_state.h"
#include "game/shell/menu.h"

namespace {

// As the release of START opens a menu. A START still held would choose the
// first item when it is let go, so while it is down START decides alone.
bool OpenMenu(const CInput& input, uint8_t& paused) {
  if (input.start) return false;
  paused = 1;
  CSoundManager::Instance()->Play(kSoundMenu, 256, 256, kPriorityInterface);
  return true;
}

}  // namespace

void AnswerRequestsInLevel(const CInput& input, CStartLatch& startLatch, bool levelComplete) {
  CGameState* state = CGameState::Instance();
  // The game-over menu has no resume item and play cannot be paused then;
  // the level-complete panel waits for START alone.
  if (state->gameOver || levelComplete) return;
  if (!state->paused) {
    if (input.pauseRequest || input.backRequest) {
      if (OpenMenu(input, state->paused)) startLatch.armed = false;
    }
  } else if (input.backRequest && CMenu::Instance()->Dismiss()) {
    state->paused = 0;
  }
}

void AnswerRequestsOnTitle(const CInput& input, bool& startLatch, uint8_t& paused) {
  if (!input.backRequest) return;
  if (!paused) {
    if (OpenMenu(input, paused)) startLatch = false;
  } else if (CMenu::Instance()->Dismiss()) {
    paused = 0;
  }
}
