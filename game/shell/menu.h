// The game's one menu, immediate-mode: the caller draws the panel and calls
// Run once per displayed frame; -1 means nothing has been chosen yet. The
// pause, game-over and title menus share its settings page and its NEW GAME
// level chooser.
#pragma once

#include <cstdint>

class CMenu {
 public:
  // The modes callers pass; the settings page is reached from each of them.
  static constexpr int kPause = 0;
  static constexpr int kGameOver = 1;
  static constexpr int kTitle = 3;

  // The items Run returns, page by page.
  enum PauseItem { kPauseResume = 0, kPauseNewGame = 1, kPauseSettings = 2, kPauseQuit = 3 };
  enum GameOverItem { kGameOverNewGame = 0, kGameOverSettings = 1, kGameOverQuit = 2 };
  enum TitleItem { kTitleNewGame = 0, kTitleResume = 1, kTitleSettings = 2, kTitleQuit = 3 };

  static CMenu* Instance();
  // Back to the state of a new instance: the one reset tests start from.
  void Reinitialise() { *this = CMenu(); }

  // Mode 0 pause, 1 game over, 3 title. Returns the chosen item's index or -1.
  int Run(int mode);
  // The caller shows the menu from this frame on, after a time without it:
  // a menu acts only on presses that begin while it is shown.
  void Open();

  // Closes the menu as choosing its resume item does (RESUME GAME, RESUME
  // TUTORIAL); the caller then resumes. False, and nothing changes, while a
  // menu button is down: the first button pressed decides.
  bool Dismiss();

  // The highlighted item starts bright again after every move.
  void ResetPulse();

  // "NEW GAME", or with the level chosen when a later level has been reached.
  const char* NewGameText() const { return newGameText; }

  int32_t selected = 0;
  int32_t pulse = 31;
  int32_t pulseStep = -1;
  int32_t pendingAction = 0;
  int32_t repeatCount = 0;
  uint8_t inSettings = 0;
  uint8_t buttonHeld = 0;
  int32_t chosenLevel = 0;
  // Left or right has been held since the menu opened, so it chooses no level
  // until it is let go.
  uint8_t sidesHeld = 0;

  // The pending action of a button that was down before the menu opened.
  static constexpr int32_t kNoAction = -1;

 private:
  CMenu() = default;

  void BuildNewGameText();
  // Press arms, release acts; returns the chosen item or -1.
  int Navigate(int mode, int count);
  void ChooseLevel();
  void DrawSettings(int top);

  char newGameText[32] = "NEW GAME";
};
