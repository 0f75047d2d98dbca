/*
 * Hands out the recorded buttons one poll at a time, counting polls inside the current step. Once
 * every step is spent it returns no buttons and records the result from the player, level manager
 * and game state.
 */
#include "game/records/replay_playback.h"

#include "game/player/player.h"
#include "game/shell/game_state.h"
#include "game/world/level_manager.h"

uint32_t CReplayPlayback::Polled(uint32_t held) {
  if (watch) {
    // START pressed and let go, so the press is not taken by anything else.
    if (held & kHeldStart) {
      viewerStart = true;
    } else if (viewerStart) {
      leave = true;
    }
  }
  // Steps whose polls are already used up are passed over here, so a step with zero polls gives
  // nothing.
  while (step < replay.steps.size() && pollsInStep >= replay.steps[step].polls) {
    ++step;
    pollsInStep = 0;
  }
  lastGiven = false;
  if (step >= replay.steps.size()) {
    if (!measured) MeasureNow();
    return 0;
  }
  ++pollsInStep;
  // True only on the final poll of the final step, which is what Closes() checks.
  lastGiven = step + 1 == replay.steps.size() && pollsInStep == replay.steps[step].polls;
  return replay.steps[step].held;
}

void CReplayPlayback::MeasureNow() {
  if (measured) return;
  measured = true;
  const CPlayer* player = FindPlayer(1);
  score = player != nullptr ? player->score : 0;
  level = CLevelManager::Instance()->level;
  gameOver = CGameState::Instance()->gameOver != 0;
}
