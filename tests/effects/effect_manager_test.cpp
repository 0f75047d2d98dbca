/*
 * Tests the effect manager singleton with effects that append to a shared log string: "u" on
 * Update, "d" on Draw and "~" on destruction, each followed by the effect's name. Each test adds
 * effects, runs UpdateAndDraw or Clear, and compares the log, so one string records both which
 * calls happened and their order. The manager and the paused flag are process-wide, so TearDown
 * resets both after every test.
 */
#include "game/effects/effect_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "game/effects/effect.h"
#include "game/shell/game_state.h"
#include "support/services.h"

namespace {

// Finishes after a given number of updates and logs what happens to it.
class LoggingEffect : public CEffect {
 public:
  LoggingEffect(char name, int life, std::string* log) : name(name), life(life), log(log) {}
  ~LoggingEffect() override {
    *log += '~';
    *log += name;
  }
  void Update() override {
    *log += 'u';
    *log += name;
    // With life 1, the first Update brings life to 0 and sets done; with life 2, done comes on the
    // second pass.
    if (--life == 0) done = 1;
  }
  void Draw(uint16_t*) override {
    *log += 'd';
    *log += name;
  }

 private:
  char name;
  int life;
  std::string* log;
};

class EffectManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameServices(); }
  // The effects hold a pointer to this fixture's log, so they are cleared here while the string
  // still exists; leaving them in the singleton would let a later Clear write through that
  // pointer.
  void TearDown() override {
    CEffectManager::Instance()->Clear();
    CGameState::Instance()->paused = 0;
  }
  std::string log;
};

TEST_F(EffectManagerTest, AFinishedEffectIsDrawnOnceMoreThenDestroyedWithoutSkippingTheNext) {
  CEffectManager* manager = CEffectManager::Instance();
  manager->Add(new LoggingEffect('a', 1, &log));
  manager->Add(new LoggingEffect('b', 2, &log));
  manager->Add(new LoggingEffect('c', 1, &log));  // the last in the list
  manager->UpdateAndDraw();
  // a finishes on its only update, is still drawn, and is destroyed before b is updated; c, the
  // last in the list, gets the same treatment.
  EXPECT_EQ(log, "uada~aubdbucdc~c");
  log.clear();
  manager->UpdateAndDraw();
  EXPECT_EQ(log, "ubdb~b");
  EXPECT_TRUE(manager->Effects().empty());
}

TEST_F(EffectManagerTest, PausedEffectsAreDrawnFrozen) {
  CEffectManager* manager = CEffectManager::Instance();
  manager->Add(new LoggingEffect('a', 1, &log));
  CGameState::Instance()->paused = 1;
  manager->UpdateAndDraw();
  manager->UpdateAndDraw();
  // Two paused passes give only draws, so a's life stays 1 and it finishes on the first unpaused
  // pass.
  EXPECT_EQ(log, "dada");
  CGameState::Instance()->paused = 0;
  manager->UpdateAndDraw();
  EXPECT_EQ(log, "dadauada~a");
}

TEST_F(EffectManagerTest, AnEffectAlreadyDoneIsDestroyedUndrawn) {
  CEffectManager* manager = CEffectManager::Instance();
  LoggingEffect* effect = new LoggingEffect('a', 5, &log);
  effect->done = 1;
  manager->Add(effect);
  manager->UpdateAndDraw();
  // The effect is neither updated nor drawn because it was done before the pass began.
  EXPECT_EQ(log, "~a");
}

TEST_F(EffectManagerTest, ClearDestroysEverything) {
  CEffectManager* manager = CEffectManager::Instance();
  manager->Add(new LoggingEffect('a', 5, &log));
  manager->Add(new LoggingEffect('b', 5, &log));
  manager->Clear();
  EXPECT_EQ(log, "~a~b");
  EXPECT_TRUE(manager->Effects().empty());
}

}  // namespace
