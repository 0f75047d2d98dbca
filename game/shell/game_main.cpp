#include "game/shell/game_main.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/audio/sound_manager.h"
#include "game/effects/effect_manager.h"
#include "game/player/grenade.h"
#include "game/player/player.h"
#include "game/shell/game_state.h"
#include "game/shell/menu.h"
#include "game/shell/start_latch.h"
#include "game/shell/title_screen.h"
#include "game/shell/user_request_answers.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"
#include "game/world/random.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/hardware.h"
#include "platform/input.h"
#include "platform/program.h"

namespace {

constexpr uint16_t kTextWhite = 0xFFFF;

// The frame loop's state. Two passes make one displayed frame: an odd pass
// that only updates and an even pass that also draws and presents.
class CGameLoop {
 public:
  void Run();

 private:
  void GameOverDisplay();
  void PauseMenu();
  void LevelComplete();
  void NewGame();

  CGameState* state = CGameState::Instance();
  CGraphics* graphics = CGraphics::Instance();
  CInput* input = CInput::Instance();
  CSoundManager* sound = CSoundManager::Instance();
  CObjectManager* objects = CObjectManager::Instance();
  CLevelManager* levels = CLevelManager::Instance();

  bool quitRequest = false;
  // Whether the pause or game-over menu was shown in the last displayed frame.
  bool menuWasShown = false;
  CStartLatch startLatch;
  CPlayer* player = nullptr;
  // The "GAME OVER" letters keep pulsing from where the last game over left
  // them.
  int32_t gameOverScale = 700;
  int32_t gameOverStep = 8;
};

void CGameLoop::Run() {
  bool evenPass = true;
  for (;;) {
    const bool draws = evenPass;
    input->Poll();
    sound->Update();
    // The desktop window's close button quits as QUIT does.
    if (TakeCloseRequest()) quitRequest = true;

    if (draws) {
      if (!state->paused) ++state->frameCount;
      graphics->ClearScreen();
      if (levels->currentMap != nullptr) graphics->DrawWalls(levels->currentMap->tiles);
    }
    if (!state->paused) objects->UpdateAll();
    if (draws) {
      if (!state->paused) levels->SpawnStep(objects->monsterCount);
      objects->DrawAll();
      CEffectManager::Instance()->UpdateAndDraw();
      GetPlayer(1)->DrawLocator();
      const bool menuShown = state->gameOver || state->paused;
      if (menuShown && !menuWasShown) CMenu::Instance()->Open();
      menuWasShown = menuShown;
      if (state->gameOver) GameOverDisplay();
      player = GetPlayer(1);
      player->DrawHud();
      if (state->paused) PauseMenu();
    }

    if (CompletesLevel(*player)) {
      if (draws) LevelComplete();
    } else if (draws) {
      graphics->Present(false);
    }

    startLatch.Step(input->start != 0);
    AnswerRequestsInLevel(*input, startLatch, CompletesLevel(*player));
    if (input->volumeDown) sound->SoundVolumeDown();
    if (input->volumeUp) sound->SoundVolumeUp();

    if (quitRequest) return;
    evenPass = !evenPass;
  }
}

void CGameLoop::GameOverDisplay() {
  gameOverScale += gameOverStep;
  if (player != nullptr) player->HideLocator();
  if (static_cast<uint32_t>(gameOverScale - 700) >= 424) gameOverStep = -gameOverStep;
  uint16_t* buffer = graphics->GetBackBuffer();
  DrawPanel(160, 90, 240, 100, kPanelEdge, kPanelFill, buffer);
  static const char kText[] = "GAME OVER";
  for (int i = 0; i < 9; ++i) {
    const char letter[2] = {kText[i], '\0'};
    DrawTextCentredBold(letter, 65 + 25 * i, 60, kTextWhite, buffer,
                        static_cast<uint16_t>(gameOverScale));
  }
  switch (CMenu::Instance()->Run(1)) {
    case 0:
      NewGame();
      break;
    case 2:
      quitRequest = true;
      break;
    default:
      break;
  }
}

void CGameLoop::PauseMenu() {
  DrawPanel(160, 112, 240, 80, kPanelEdge, kPanelFill, graphics->GetBackBuffer());
  switch (CMenu::Instance()->Run(0)) {
    case 0:
      state->paused = 0;
      break;
    case 1:
      NewGame();
      state->paused = 0;
      player = GetPlayer(1);
      break;
    case 3:
      quitRequest = true;
      break;
    default:
      break;
  }
}

void CGameLoop::NewGame() {
  objects->Clear(true);
  state->gameOver = 0;
  ForgetPlayers();
  levels->level = CMenu::Instance()->chosenLevel - 1;
  levels->StartLevel();
}

void CGameLoop::LevelComplete() {
  uint16_t* buffer = graphics->GetBackBuffer();
  DrawPanel(160, 116, 240, 60, kPanelEdge, kPanelFill, buffer);
  DrawTextCentredBold("LEVEL COMPLETE", 160, 108, kTextWhite, buffer, 512);
  DrawTextCentred("PRESS START TO CONTINUE", 160, 124, kTextWhite, buffer, 256);
  sound->Play(18, 256, 256, 2);
  graphics->Present(false);
  if (!quitRequest) {
    for (;;) {
      input->Poll();
      sound->Update();
      if (input->start) break;
      if (TakeCloseRequest()) {
        // Closing the window while the panel waits ends the program without
        // first starting (and fading in) the next level.
        quitRequest = true;
        return;
      }
      // Nothing else runs meanwhile; a short rest keeps a desktop from
      // spinning a core on the wait.
      WaitTicks(10);
    }
  }
  // This press must not open the pause menu, neither in this pass nor when
  // it is let go in the next level.
  startLatch.Consume();
  levels->StartLevel();
  graphics->Present(false);
}

}  // namespace

int GameMain() {
  OpenHardware();
  CLevelManager* levels = CLevelManager::Instance();
  CGraphics* graphics = CGraphics::Instance();
  CSoundManager* sound = CSoundManager::Instance();
  if (!sound->Init()) {
    // The game keeps its time by the sound it writes; without the device it
    // cannot run, and the player is told rather than left with a bare exit.
    std::fprintf(stderr, "%s: the sound device cannot be opened (%s); the game needs it\n",
                 ThisProgram().name, std::strerror(errno != 0 ? errno : ENODEV));
    return 1;
  }
  BuildGrenadeTable();
  BuildLocatorTable();
  graphics->CacheWallImages();
  SeedRand(WallClockSeconds());
  graphics->SetFramePeriod(130);
  const bool quit = RunTitleScreen();
  levels->LoadMaps();
  if (!quit) {
    graphics->ClearScreen();
    graphics->Present(true);
    levels->StartLevel();
    CGameLoop loop;
    loop.Run();
  }
  CloseHardware();
  sound->Shutdown();
  ReturnToLauncher();
  return 0;
}
