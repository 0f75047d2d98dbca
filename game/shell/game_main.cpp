#include "game/shell/game_main.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/effects/effect_manager.h"
#include "game/player/grenade.h"
#include "game/player/player.h"
#include "game/records/game_recorder.h"
#include "game/records/name_entry.h"
#include "game/records/record_files.h"
#include "game/records/replay_playback.h"
#include "game/records/score_keeper.h"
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
#include "platform/levels_path.h"
#include "platform/program.h"
#include "platform/replay_request.h"

namespace {

constexpr uint16_t kTextWhite = 0xFFFF;

// The frame loop's state. Two passes make one displayed frame: an odd pass
// that only updates and an even pass that also draws and presents.
class CGameLoop {
 public:
  // Playing: every game from NEW GAME on is recorded. With a playback, the
  // recorded game is played instead and nothing is recorded.
  explicit CGameLoop(CReplayPlayback* playback = nullptr) : playback(playback) {}
  // NEW GAME from the title screen: the level index is set.
  void BeginGame();
  // The recorded game's start, as it was when its polls begin.
  void BeginReplay(const Replay& replay);
  void Run();

 private:
  void GameOverDisplay();
  void PauseMenu();
  void LevelComplete();
  void NewGame();
  // The window was closed, or a playback has come to its end.
  bool Ends();
  ReplayShell Shell(bool draws) const;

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
  CGameRecorder* recorder = CGameRecorder::Instance();
  CReplayPlayback* playback;
  CNameEntry nameEntry;
  bool enteringName = false;
  bool firstPassDraws = true;
};

void CGameLoop::BeginGame() {
  recorder->Begin();
  input->SetTap(recorder);
}

void CGameLoop::BeginReplay(const Replay& replay) {
  CRandom::Instance()->Restore(replay.random);
  sound->SetSoundVolume(replay.soundVolume);
  sound->SetMusicVolume(replay.musicVolume);
  sound->SetSwapStereo(replay.swapStereo);
  state->highestLevel = replay.highestLevel;
  state->tutorialMode = 0;
  objects->Clear(true);
  state->gameOver = 0;
  ForgetPlayers();
  levels->level = replay.startLevel - 1;
  graphics->ClearScreen();
  graphics->Present(false);
  levels->StartLevel();
  const ReplayShell& shell = replay.shell;
  firstPassDraws = shell.firstPassDraws;
  state->paused = shell.paused ? 1 : 0;
  startLatch.armed = shell.latchArmed;
  startLatch.spent = shell.latchSpent;
  menuWasShown = shell.menuWasShown;
  gameOverScale = shell.gameOverScale;
  gameOverStep = shell.gameOverStep;
  CMenu* menu = CMenu::Instance();
  menu->selected = shell.menuSelected;
  menu->pulse = shell.menuPulse;
  menu->pulseStep = shell.menuPulseStep;
  menu->pendingAction = shell.menuPendingAction;
  menu->repeatCount = shell.menuRepeatCount;
  menu->inSettings = static_cast<uint8_t>(shell.menuInSettings);
  menu->buttonHeld = static_cast<uint8_t>(shell.menuButtonHeld);
  menu->chosenLevel = shell.menuChosenLevel;
  menu->sidesHeld = static_cast<uint8_t>(shell.menuSidesHeld);
  player = GetPlayer(1);
  input->SetTap(playback);
}

ReplayShell CGameLoop::Shell(bool draws) const {
  ReplayShell shell;
  const CMenu* menu = CMenu::Instance();
  shell.firstPassDraws = draws;
  shell.paused = state->paused != 0;
  shell.latchArmed = startLatch.armed;
  shell.latchSpent = startLatch.spent;
  shell.menuWasShown = menuWasShown;
  shell.gameOverScale = gameOverScale;
  shell.gameOverStep = gameOverStep;
  shell.menuSelected = menu->selected;
  shell.menuPulse = menu->pulse;
  shell.menuPulseStep = menu->pulseStep;
  shell.menuPendingAction = menu->pendingAction;
  shell.menuRepeatCount = menu->repeatCount;
  shell.menuInSettings = menu->inSettings;
  shell.menuButtonHeld = menu->buttonHeld;
  shell.menuChosenLevel = menu->chosenLevel;
  shell.menuSidesHeld = menu->sidesHeld;
  return shell;
}

bool CGameLoop::Ends() {
  if (TakeCloseRequest()) return true;
  return playback != nullptr && playback->Ends();
}

void CGameLoop::Run() {
  bool evenPass = firstPassDraws;
  for (;;) {
    const bool draws = evenPass;
    if (recorder->AwaitingShell()) recorder->SetShell(Shell(draws));
    input->Poll();
    sound->Update();
    // The desktop window's close button quits as QUIT does.
    if (TakeCloseRequest() || (playback != nullptr && playback->Closes())) {
      quitRequest = true;
      recorder->NoteClose();
    }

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
    if (playback != nullptr && playback->Ends()) return;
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
  if (!enteringName && playback == nullptr && CScoreKeeper::Instance()->WantsLetters()) {
    enteringName = true;
    nameEntry.Start();
  }
  if (enteringName) {
    if (nameEntry.Run(CScoreKeeper::Instance()->EntryRank(), buffer)) {
      CScoreKeeper::Instance()->EnterLetters(nameEntry.Letters());
      enteringName = false;
      // The button that confirmed is down: the menu waits for its release.
      CMenu::Instance()->Open();
    }
    return;
  }
  switch (CMenu::Instance()->Run(CMenu::kGameOver)) {
    case CMenu::kGameOverNewGame:
      NewGame();
      break;
    case CMenu::kGameOverQuit:
      quitRequest = true;
      break;
    default:
      break;
  }
}

void CGameLoop::PauseMenu() {
  DrawPanel(160, 112, 240, 80, kPanelEdge, kPanelFill, graphics->GetBackBuffer());
  switch (CMenu::Instance()->Run(CMenu::kPause)) {
    case CMenu::kPauseResume:
      state->paused = 0;
      break;
    case CMenu::kPauseNewGame:
      NewGame();
      state->paused = 0;
      player = GetPlayer(1);
      break;
    case CMenu::kPauseQuit:
      quitRequest = true;
      break;
    default:
      break;
  }
}

void CGameLoop::NewGame() {
  if (playback != nullptr) {
    // The recorded game ended here; the next one is not part of it.
    playback->MeasureNow();
    quitRequest = true;
    return;
  }
  EndRecordedGame(ReplayEnd::kNewGame);
  objects->Clear(true);
  state->gameOver = 0;
  ForgetPlayers();
  levels->level = CMenu::Instance()->chosenLevel - 1;
  BeginGame();
  levels->StartLevel();
}

void CGameLoop::LevelComplete() {
  uint16_t* buffer = graphics->GetBackBuffer();
  DrawPanel(160, 116, 240, 60, kPanelEdge, kPanelFill, buffer);
  DrawTextCentredBold("LEVEL COMPLETE", 160, 108, kTextWhite, buffer, 512);
  DrawTextCentred("PRESS START TO CONTINUE", 160, 124, kTextWhite, buffer, 256);
  sound->Play(kSoundLevelComplete, 256, 256, kPriorityInterface);
  graphics->Present(false);
  if (!quitRequest) {
    for (;;) {
      input->Poll();
      sound->Update();
      if (input->start) break;
      if (Ends()) {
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

// Plays a recorded game instead of the title and a new game. Checking, it
// reports the result reached beside the recorded one: status 0 when they
// agree, 1 when they differ or the levels file is not the one recorded.
// Nothing the player keeps (settings, high scores) is written.
int PlayReplay(ReplayMode mode) {
  CLevelManager* levels = CLevelManager::Instance();
  CSoundManager* sound = CSoundManager::Instance();
  const char* path = RequestedReplayPath();
  Replay replay;
  std::string error;
  if (!ReadReplayFile(path, &replay, &error)) {
    std::fprintf(stderr, "zentravok: %s\n", error.c_str());
    CloseHardware();
    sound->Shutdown(false);
    return 1;
  }
  levels->LoadMaps();
  Sha256Digest digest;
  uint32_t levelsSize = 0;
  DigestLevelsFile(&digest, &levelsSize);
  if (digest != replay.levelsDigest) {
    std::fprintf(stderr,
                 "zentravok: %s was recorded with another levels file than %s (recorded: %u "
                 "bytes, digest %s; here: %u bytes, digest %s)\n",
                 path, LevelsFile(), static_cast<unsigned>(replay.levelsSize),
                 DigestText(replay.levelsDigest).c_str(), static_cast<unsigned>(levelsSize),
                 DigestText(digest).c_str());
    CloseHardware();
    sound->Shutdown(false);
    return 1;
  }
  CReplayPlayback playback(replay, mode == ReplayMode::kWatch);
  {
    CGameLoop loop(&playback);
    loop.BeginReplay(replay);
    loop.Run();
    CInput::Instance()->SetTap(nullptr);
  }
  if (playback.Left() && !playback.Measured()) {
    // The viewer left before the end: nothing to compare.
    CloseHardware();
    sound->Shutdown(false);
    return 0;
  }
  playback.MeasureNow();
  const bool gameOverAgrees = (replay.end == ReplayEnd::kGameOver) == playback.gameOver;
  const bool proven =
      playback.score == replay.score && playback.level == replay.level && gameOverAgrees;
  const int status = proven ? 0 : 1;
  if (mode == ReplayMode::kCheck || !proven) {
    std::FILE* out = proven ? stdout : stderr;
    std::fprintf(out, "%s: %s: score %d, level %d%s", path, proven ? "proven" : "not proven",
                 static_cast<int>(playback.score), static_cast<int>(playback.level) + 1,
                 playback.gameOver ? ", game over" : "");
    if (!proven) {
      std::fprintf(out, "; recorded: score %d, level %d, %s", static_cast<int>(replay.score),
                   static_cast<int>(replay.level) + 1, ReplayEndName(replay.end));
    }
    std::fprintf(out, "\n");
    std::fflush(out);
  }
  CloseHardware();
  sound->Shutdown(false);
  return status;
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
  if (RequestedReplayMode() != ReplayMode::kNone) return PlayReplay(RequestedReplayMode());
  CScoreKeeper::Instance()->Open();
  const bool quit = RunTitleScreen();
  levels->LoadMaps();
  Sha256Digest digest;
  uint32_t levelsSize = 0;
  DigestLevelsFile(&digest, &levelsSize);
  CGameRecorder::Instance()->NoteLevelsFile(digest, levelsSize);
  if (!quit) {
    graphics->ClearScreen();
    graphics->Present(true);
    CGameLoop loop;
    loop.BeginGame();
    levels->StartLevel();
    loop.Run();
    EndRecordedGame(ReplayEnd::kQuit);
    CInput::Instance()->SetTap(nullptr);
  }
  CloseHardware();
  sound->Shutdown();
  ReturnToLauncher();
  return 0;
}
