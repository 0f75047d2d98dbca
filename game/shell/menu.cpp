#include "game/shell/menu.h"

#include <cstdio>

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/shell/game_state.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/user_requests.h"

namespace {

constexpr int kSettingsItems = 3;
constexpr int kMusicVolumeItem = 0;
constexpr int kSwapStereoItem = 1;
constexpr int kDoneItem = 2;

constexpr uint16_t kBarGrey = 0x8410;
constexpr uint16_t kBarHighlighted = 0x87F0;
constexpr uint16_t kBarPlain = 0x0500;
constexpr uint16_t kChannelHighlighted = 0x83FF;
constexpr uint16_t kChannelPlain = 0x001F;

// Holding left or right moves the chosen level once every this many frames.
constexpr int32_t kLevelRepeat = 15;

int NewGameItem(int mode) {
  return mode == CMenu::kPause ? 1 : 0;
}

int SettingsItem(int mode) {
  return mode == CMenu::kGameOver ? 1 : 2;
}

uint16_t Grey(int32_t brightness) {
  const uint32_t b = static_cast<uint32_t>(brightness);
  return static_cast<uint16_t>((b << 11) | (b << 6) | b);
}

// A counter that runs for the whole program must not overflow into undefined
// behaviour, however long a direction is held.
int32_t Increment(int32_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) + 1u);
}

}  // namespace

CMenu* CMenu::Instance() {
  static CMenu* instance = new CMenu();
  return instance;
}

void CMenu::ResetPulse() {
  pulse = 31;
  pulseStep = -1;
}

bool CMenu::Dismiss() {
  if (buttonHeld) return false;
  CSoundManager* sound = CSoundManager::Instance();
  sound->Play(kSoundMenuMove, 256, 256, kPriorityInterface);
  sound->Play(kSoundMenu, 256, 256, kPriorityInterface);
  selected = 0;
  inSettings = 0;
  ResetPulse();
  return true;
}

void CMenu::BuildNewGameText() {
  if (CGameState::Instance()->highestLevel < 1) {
    std::snprintf(newGameText, sizeof newGameText, "NEW GAME");
  } else {
    std::snprintf(newGameText, sizeof newGameText, "NEW GAME:LEVEL %d",
                  static_cast<int>(chosenLevel) + 1);
  }
}

void CMenu::Open() {
  const CInput* input = CInput::Instance();
  // Buttons already down were pressed for the game, not for the menu: their
  // release does nothing, and a held direction chooses no level.
  const bool held = input->down || input->up || input->start || input->select;
  buttonHeld = held ? 1 : 0;
  if (held) pendingAction = kNoAction;
  sidesHeld = input->left || input->right ? 1 : 0;
}

int CMenu::Run(int mode) {
  if (mode != kGameOver && mode != kTitle) mode = kPause;
  const char* const pausePage[] = {"RESUME GAME", newGameText, "SETTINGS", "QUIT"};
  const char* const gameOverPage[] = {newGameText, "SETTINGS", "QUIT"};
  const char* const titlePage[] = {newGameText, "RESUME TUTORIAL", "SETTINGS", "QUIT"};
  const char* const settingsPage[] = {"MUSIC VOLUME", "SWAP STEREO", "DONE"};
  const int modeCount = mode == kGameOver ? 3 : 4;

  BuildNewGameText();

  const int32_t s = pulse + pulseStep;
  if (static_cast<uint32_t>(s - 1) > 29) pulseStep = -pulseStep;
  pulse = s;

  const int chosen = Navigate(mode, inSettings ? kSettingsItems : modeCount);
  if (chosen >= 0) return chosen;

  // The page is taken after the buttons, so the frame that opens or leaves
  // the settings page shows the page it leads to, not a mix of both.
  const char* const* items = pausePage;
  int count = modeCount;
  if (inSettings) {
    items = settingsPage;
    count = kSettingsItems;
  } else if (mode == kGameOver) {
    items = gameOverPage;
  } else if (mode == kTitle) {
    items = titlePage;
  }

  const CInput* input = CInput::Instance();
  if (sidesHeld && !input->left && !input->right) sidesHeld = 0;
  const int top = (CGameState::Instance()->tutorialMode ? 180 : 120) - 8 * count;
  if (!inSettings && selected == NewGameItem(mode) && !sidesHeld) ChooseLevel();
  uint16_t* buffer = CGraphics::Instance()->GetBackBuffer();
  if (inSettings) {
    DrawSettings(top);
    NoteSettingsShown();
  }
  // The pause and title menus stand over a paused world, so only the pulse
  // moves; behind the game-over menu the monsters go on.
  if (mode != kGameOver) NoteStillMenuShown();
  const uint16_t highlight = Grey(pulse);
  for (int i = 0; i < count; ++i) {
    DrawTextCentredBold(items[i], 160, top + 16 * i, i == selected ? highlight : kWhite, buffer,
                        512);
  }
  return -1;
}

int CMenu::Navigate(int mode, int count) {
  const CInput* input = CInput::Instance();
  if (!buttonHeld) {
    if (input->down || input->select) {
      buttonHeld = 1;
      pendingAction = 0;
    } else if (input->up) {
      pendingAction = 1;
      buttonHeld = 1;
    } else if (input->start) {
      buttonHeld = 1;
      pendingAction = 2;
    }
    return -1;
  }
  // A second button pressed while the first is held changes nothing: the
  // armed action waits until every menu button is up.
  if (input->down || input->up || input->start || input->select) return -1;

  buttonHeld = 0;
  if (pendingAction == kNoAction) return -1;
  CSoundManager* sound = CSoundManager::Instance();
  sound->Play(kSoundMenuMove, 256, 256, kPriorityInterface);
  if (pendingAction == 1) {
    selected -= 1;
    ResetPulse();
    if (selected < 0) selected = count - 1;
  } else if (pendingAction == 0) {
    selected += 1;
    ResetPulse();
    if (selected >= count) selected = 0;
  } else if (inSettings) {
    if (selected == kDoneItem) {
      inSettings = 0;
      selected = SettingsItem(mode);
      ResetPulse();
    } else if (selected == kSwapStereoItem) {
      sound->ToggleSwapStereo();
      // Heard on the left channel only, so the user can tell which side is
      // which after the swap.
      sound->Play(kSoundMenu, 256, 0, kPriorityInterface);
    }
  } else if (selected == SettingsItem(mode)) {
    inSettings = 1;
    selected = 0;
    ResetPulse();
  } else {
    sound->Play(kSoundMenu, 256, 256, kPriorityInterface);
    const int result = selected;
    // The next opening starts afresh on the first item of the mode's page.
    selected = 0;
    inSettings = 0;
    buttonHeld = 0;
    ResetPulse();
    return result;
  }
  return -1;
}

void CMenu::ChooseLevel() {
  const CInput* input = CInput::Instance();
  const int32_t highest = CGameState::Instance()->highestLevel;
  if (input->right) {
    repeatCount = Increment(repeatCount);
    if (repeatCount % kLevelRepeat == 0) {
      chosenLevel += 1;
      if (chosenLevel > highest) chosenLevel = highest;
      // A level index below 0 is never offered, whatever the game state holds.
      if (chosenLevel < 0) chosenLevel = 0;
    }
  }
  if (input->left) {
    repeatCount = Increment(repeatCount);
    if (repeatCount % kLevelRepeat == 0) {
      chosenLevel -= 1;
      if (chosenLevel < 0) chosenLevel = 0;
    }
  }
}

void CMenu::DrawSettings(int top) {
  CSoundManager* sound = CSoundManager::Instance();
  const CInput* input = CInput::Instance();
  if (selected == kMusicVolumeItem) {
    if (input->left) sound->SetMusicVolume(sound->musicVolume - 1);
    if (input->right) sound->SetMusicVolume(sound->musicVolume + 1);
  }
  uint16_t* buffer = CGraphics::Instance()->GetBackBuffer();
  for (int row = top - 12; row >= top - 15; --row) DrawLine(128, row, 192, row, kBarGrey, buffer);
  const uint16_t bar = selected == kMusicVolumeItem ? kBarHighlighted : kBarPlain;
  const int end = 128 + sound->musicVolume / 4;
  for (int row = top - 12; row >= top - 15; --row) DrawLine(128, row, end, row, bar, buffer);

  const uint16_t channels = selected == kSwapStereoItem ? kChannelHighlighted : kChannelPlain;
  const bool swapped = sound->swapStereo != 0;
  DrawTextBold(swapped ? "R" : "L", 70, top + 10, channels, buffer, 512);
  DrawTextBold(swapped ? "L" : "R", 237, top + 10, channels, buffer, 512);
}
