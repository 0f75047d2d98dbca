// One reset for every singleton the fixtures use: each service goes back to
// the state of a new instance, so a test starts the same whatever ran before
// it in the same process (tools/shuffled-tests runs them so). Fixtures set
// what they need on top of this.
#pragma once

#include "game/audio/mixer.h"
#include "game/audio/sound_manager.h"
#include "game/effects/effect_manager.h"
#include "game/player/player.h"
#include "game/shell/game_state.h"
#include "game/shell/menu.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"
#include "game/world/random.h"
#include "platform/backends/headless/headless.h"
#include "platform/input.h"

// The buttons let go and the input as new.
inline void ResetInput() {
  headless::ReleaseAllButtons();
  CInput::Instance()->Reinitialise();
}

// Every service of the game, the input, and Rand() seeded as at start.
inline void ResetGameServices() {
  CObjectManager::Instance()->Clear(true);
  ForgetPlayers();
  CEffectManager::Instance()->Clear();
  CLevelManager::Instance()->Reinitialise();
  CGameState::Instance()->Reinitialise();
  CMenu::Instance()->Reinitialise();
  CMixer* mixer = CMixer::Instance();
  mixer->Close();
  *mixer = CMixer();
  CSoundManager::Instance()->Reinitialise();
  ResetInput();
  SeedRand(1);
}
