/*
 * Hands out the one shared game state, created on first use and never deleted.
 */
#include "game/shell/game_state.h"

CGameState* CGameState::Instance() {
  static CGameState* instance = new CGameState();
  return instance;
}
