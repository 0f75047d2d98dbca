// How the game answers a desktop user's Escape and a window that lost the
// focus: Escape opens the pause menu in play and acts as the resume item in
// a menu, never confirming the highlighted item; a lost focus pauses play.
#include "game/shell/user_request_answers.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/audio/mixer.h"
#include "game/shell/game_state.h"
#include "game/shell/menu.h"
#include "support/services.h"
#include "support/sounds_played.h"

namespace {

class UserRequestAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameServices();
    state = CGameState::Instance();
    menu = CMenu::Instance();
    mixer = CMixer::Instance();
  }
  void TearDown() override {
    Reset();
    *mixer = CMixer();
  }
  void Reset() {
    state->paused = 0;
    state->gameOver = 0;
    menu->selected = 0;
    menu->inSettings = 0;
    menu->buttonHeld = 0;
    menu->ResetPulse();
  }

  std::vector<int> SoundsPlayed() { return TakeSoundsPlayed(*mixer); }

  CGameState* state = nullptr;
  CMenu* menu = nullptr;
  CMixer* mixer = nullptr;
};

struct LevelCase {
  const char* what;
  bool paused, gameOver, levelComplete, startHeld, back, focusLost, menuButtonHeld;
  bool pausedAfter;
  std::vector<int> sounds;
};

TEST_F(UserRequestAnswers, InALevel) {
  const LevelCase cases[] = {
      {"Escape in play opens the pause menu",
       false,
       false,
       false,
       false,
       true,
       false,
       false,
       true,
       {5}},
      {"a lost focus in play pauses", false, false, false, false, false, true, false, true, {5}},
      {"both at once pause once", false, false, false, false, true, true, false, true, {5}},
      {"Escape in the pause menu resumes",
       true,
       false,
       false,
       false,
       true,
       false,
       false,
       false,
       {7, 5}},
      {"a lost focus while paused changes nothing",
       true,
       false,
       false,
       false,
       false,
       true,
       false,
       true,
       {}},
      {"with START down, its release decides",
       false,
       false,
       false,
       true,
       true,
       false,
       false,
       false,
       {}},
      {"with a menu button down, its release decides",
       true,
       false,
       false,
       false,
       true,
       false,
       true,
       true,
       {}},
      {"the game-over menu has no resume item",
       false,
       true,
       false,
       false,
       true,
       true,
       false,
       false,
       {}},
      {"the level-complete panel waits for START",
       false,
       false,
       true,
       false,
       true,
       true,
       false,
       false,
       {}},
      {"no request, nothing happens", false, false, false, false, false, false, false, false, {}},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    state->paused = c.paused;
    state->gameOver = c.gameOver;
    menu->buttonHeld = c.menuButtonHeld;
    CInput input = *CInput::Instance();
    input.start = c.startHeld;
    input.backRequest = c.back;
    input.pauseRequest = c.focusLost;
    CStartLatch latch;
    latch.armed = c.startHeld;
    AnswerRequestsInLevel(input, latch, c.levelComplete);
    EXPECT_EQ(state->paused != 0, c.pausedAfter);
    EXPECT_EQ(SoundsPlayed(), c.sounds);
    // Opening the menu leaves no START press armed to open it again.
    if (!c.paused && c.pausedAfter) {
      EXPECT_FALSE(latch.armed);
    }
  }
}

TEST_F(UserRequestAnswers, EscapeNeverConfirmsTheHighlightedItem) {
  // QUIT highlighted in the pause menu, then the settings page: Escape
  // resumes, and the menu opens afresh on its first item next time.
  CInput input = *CInput::Instance();
  input.backRequest = 1;
  for (int page : {0, 1}) {
    state->paused = 1;
    menu->selected = page == 0 ? 3 : 2;
    menu->inSettings = page;
    CStartLatch latch;
    AnswerRequestsInLevel(input, latch, false);
    EXPECT_EQ(state->paused, 0);
    EXPECT_EQ(menu->selected, 0);
    EXPECT_EQ(menu->inSettings, 0);
  }
}

TEST_F(UserRequestAnswers, OnTheTitleScreen) {
  CInput input = *CInput::Instance();
  bool latch = false;
  uint8_t menuOpen = 0;
  input.pauseRequest = 1;  // the title screen needs no pause
  AnswerRequestsOnTitle(input, latch, menuOpen);
  EXPECT_EQ(menuOpen, 0);
  input.pauseRequest = 0;
  input.backRequest = 1;
  AnswerRequestsOnTitle(input, latch, menuOpen);  // opens the title menu
  EXPECT_EQ(menuOpen, 1);
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{5});
  menu->selected = 3;                             // QUIT highlighted
  AnswerRequestsOnTitle(input, latch, menuOpen);  // RESUME TUTORIAL
  EXPECT_EQ(menuOpen, 0);
  EXPECT_EQ(menu->selected, 0);
  EXPECT_EQ(SoundsPlayed(), (std::vector<int>{7, 5}));
}

}  // namespace
