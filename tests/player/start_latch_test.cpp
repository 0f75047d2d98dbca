// START while playing opens the pause menu on the release.
#include "game/shell/start_latch.h"

#include <gtest/gtest.h>

#include <string>

#include "game/shell/game_state.h"

namespace {

struct LatchCase {
  const char* name;
  const char* start;     // START held per pass: '1' held, '0' not
  const char* gameOver;  // game over per pass
  const char* paused;    // expected pause flag after each pass
};

TEST(StartLatchTest, PauseOpensOnReleaseOnlyWhilePlaying) {
  const LatchCase cases[] = {
      {"press and hold does not pause", "1111", "0000", "0000"},
      {"release pauses", "1110", "0000", "0001"},
      {"game over ignores the press", "1100", "1111", "0000"},
      // START held through the last death opens nothing afterwards: the next
      // game must not start paused.
      {"a game over disarms the latch", "1000", "0110", "0000"},
      {"held through a game over", "1110", "0110", "0000"},
      {"no press, no pause", "0000", "0000", "0000"},
  };
  CGameState* state = CGameState::Instance();
  for (const LatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    state->paused = 0;
    CStartLatch latch;
    const std::string start = c.start;
    for (size_t pass = 0; pass < start.size(); ++pass) {
      state->gameOver = c.gameOver[pass] == '1';
      latch.Step(start[pass] == '1');
      EXPECT_EQ(state->paused, c.paused[pass] == '1') << "pass " << pass;
    }
  }
  state->paused = 0;
  state->gameOver = 0;
}

TEST(StartLatchTest, WhilePausedTheMenuReadsStartItself) {
  CGameState* state = CGameState::Instance();
  state->paused = 1;
  CStartLatch latch;
  latch.Step(true);
  EXPECT_FALSE(latch.armed);
  state->paused = 0;
  latch.Step(false);
  EXPECT_EQ(state->paused, 0);
}

}  // namespace
