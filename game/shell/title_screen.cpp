// Until the interactive title screen exists, the game starts as if NEW GAME
// had been chosen there at the first level.
#include "game/shell/title_screen.h"

#include "game/player/player.h"
#include "game/shell/game_state.h"
#include "game/shell/menu.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"

bool RunTitleScreen() {
  CGameState* state = CGameState::Instance();
  CLevelManager* levels = CLevelManager::Instance();
  // Without a levels file every level is played in the tutorial arena.
  levels->BuildTutorialMap();
  state->tutorialMode = 0;
  state->frameCount = 0;
  CObjectManager::Instance()->Clear(true);
  state->gameOver = 0;
  ForgetPlayers();
  levels->level = CMenu::Instance()->chosenLevel - 1;
  return false;
}
