// A small menu until the full one with its settings page and level chooser
// arrives: the first item is always highlighted and START chooses it on
// release, so RESUME GAME and a NEW GAME after the game over are reachable.
#include "game/shell/menu.h"

#include <cstdio>

#include "game/audio/sound_manager.h"
#include "game/shell/game_state.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace {
char newGameText[32];
}

CMenu* CMenu::Instance() {
  static CMenu* instance = new CMenu();
  return instance;
}

int CMenu::Run(int mode) {
  CGameState* state = CGameState::Instance();
  if (state->highestLevel < 1) {
    std::snprintf(newGameText, sizeof(newGameText), "NEW GAME");
  } else {
    std::snprintf(newGameText, sizeof(newGameText), "NEW GAME:LEVEL %d", chosenLevel + 1);
  }
  const char* pause[] = {"RESUME GAME", newGameText, "SETTINGS", "QUIT"};
  const char* gameOver[] = {newGameText, "SETTINGS", "QUIT"};
  const char* title[] = {newGameText, "RESUME TUTORIAL", "SETTINGS", "QUIT"};
  const char* const* items = pause;
  int count = 4;
  if (mode == 1) {
    items = gameOver;
    count = 3;
  } else if (mode == 3) {
    items = title;
  }

  const int32_t s = pulse + pulseStep;
  if (static_cast<uint32_t>(s - 1) > 29) pulseStep = -pulseStep;
  pulse = s;

  const CInput* input = CInput::Instance();
  if (!buttonHeld) {
    if (input->start) {
      buttonHeld = 1;
      pendingAction = 2;
    }
  } else if (!input->start && !input->up && !input->down && !input->select) {
    buttonHeld = 0;
    CSoundManager* sound = CSoundManager::Instance();
    sound->Play(7, 256, 256, 2);
    if (pendingAction == 2) {
      sound->Play(5, 256, 256, 2);
      const int chosen = selected;
      selected = 0;
      inSettings = 0;
      buttonHeld = 0;
      pulse = 31;
      pulseStep = -1;
      return chosen;
    }
  }

  const int top = (state->tutorialMode ? 180 : 120) - 8 * count;
  const uint32_t p = static_cast<uint32_t>(pulse);
  const uint16_t highlight = static_cast<uint16_t>(p << 11 | p << 6 | p);
  uint16_t* buffer = CGraphics::Instance()->GetBackBuffer();
  for (int i = 0; i < count; ++i) {
    DrawTextCentredBold(items[i], 160, top + 16 * i, i == selected ? highlight : 0xFFFF, buffer,
                        512);
  }
  return -1;
}
