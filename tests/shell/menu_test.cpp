// The menu shared by the pause, game-over and title screens: press arms and
// release acts, the settings page, the NEW GAME level chooser and what each
// page draws where.
#include "game/shell/menu.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/audio/mixer.h"
#include "game/audio/sound_manager.h"
#include "game/shell/game_state.h"
#include "platform/backends/headless/headless.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "support/services.h"
#include "support/sounds_played.h"

namespace {

constexpr int kPause = CMenu::kPause;
constexpr int kGameOver = CMenu::kGameOver;
constexpr int kTitle = CMenu::kTitle;

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameServices();
    menu = CMenu::Instance();
    state = CGameState::Instance();
    state->tutorialMode = 0;
    mixer = CMixer::Instance();
    sound = CSoundManager::Instance();
    sound->SetMusicVolume(256);
    sound->SetSwapStereo(0);
    CInput::Instance()->Poll();
  }
  void TearDown() override {
    headless::ReleaseAllButtons();
    CInput::Instance()->Poll();
    *mixer = CMixer();
    state->highestLevel = 0;
    state->tutorialMode = 1;
    menu->chosenLevel = 0;
  }

  // One displayed frame of the menu with exactly these buttons held.
  int Frame(int mode, std::initializer_list<int> held = {}) {
    headless::ReleaseAllButtons();
    for (int bit : held) headless::SetButton(bit, true);
    CInput::Instance()->Poll();
    return menu->Run(mode);
  }
  // Press and release: the result of the release frame.
  int Tap(int mode, int bit) {
    EXPECT_EQ(-1, Frame(mode, {bit}));
    return Frame(mode);
  }

  std::vector<int> SoundsPlayed() { return TakeSoundsPlayed(*mixer); }

  // The first frame of a menu opened with these buttons already held.
  int OpenWith(int mode, std::initializer_list<int> held) {
    headless::ReleaseAllButtons();
    for (int bit : held) headless::SetButton(bit, true);
    CInput::Instance()->Poll();
    menu->Open();
    return menu->Run(mode);
  }

  CMenu* menu = nullptr;
  CGameState* state = nullptr;
  CMixer* mixer = nullptr;
  CSoundManager* sound = nullptr;
};

TEST_F(MenuTest, AChoiceHappensOnReleaseWithTwoClicksAndResetsTheMenu) {
  for (int i = 0; i < 20; ++i) EXPECT_EQ(-1, Frame(kPause, {kButtonStart}));
  EXPECT_TRUE(SoundsPlayed().empty());
  EXPECT_EQ(0, Frame(kPause));  // RESUME GAME
  EXPECT_EQ((std::vector<int>{7, 5}), SoundsPlayed());

  EXPECT_EQ(-1, Tap(kPause, kStickDown));
  EXPECT_EQ(-1, Tap(kPause, kStickDown));
  EXPECT_EQ(-1, Tap(kPause, kStickDown));
  EXPECT_EQ(std::vector<int>(3, 7), SoundsPlayed());
  EXPECT_EQ(3, Tap(kPause, kButtonStart));  // QUIT
  EXPECT_EQ(0, menu->selected);
  EXPECT_EQ(0, menu->buttonHeld);
  EXPECT_EQ(31, menu->pulse);
}

// START held through the last death, or the stick held while the ship
// moved: a button already down when the menu opens does nothing when it is
// let go. The next press is the menu's own.
TEST_F(MenuTest, ButtonsHeldWhenTheMenuOpensDoNothingWhenLetGo) {
  struct Case {
    int mode;
    int button;
    int nextResult;  // of a START tap afterwards
  };
  for (const Case& c :
       {Case{kGameOver, kButtonStart, 0}, Case{kGameOver, kStickDown, 0}, Case{kPause, kStickUp, 0},
        Case{kPause, kButtonSelect, 0}, Case{kTitle, kButtonStart, 0}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " button " << c.button);
    EXPECT_EQ(-1, OpenWith(c.mode, {c.button}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(-1, Frame(c.mode, {c.button}));
    EXPECT_EQ(-1, Frame(c.mode));
    EXPECT_EQ(0, menu->selected);
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_EQ(c.nextResult, Tap(c.mode, kButtonStart));
    EXPECT_EQ((std::vector<int>{7, 5}), SoundsPlayed());
  }

  // Opened with nothing held, the first press counts as ever.
  EXPECT_EQ(-1, OpenWith(kPause, {}));
  EXPECT_EQ(-1, Tap(kPause, kStickDown));
  EXPECT_EQ(1, menu->selected);
}

TEST_F(MenuTest, ADirectionHeldWhenTheMenuOpensChoosesNoLevelUntilLetGo) {
  state->highestLevel = 3;
  EXPECT_EQ(-1, OpenWith(kGameOver, {kStickRight}));
  for (int i = 0; i < 45; ++i) Frame(kGameOver, {kStickRight});
  EXPECT_EQ(0, menu->chosenLevel);
  Frame(kGameOver);
  for (int i = 0; i < 15; ++i) Frame(kGameOver, {kStickRight});
  EXPECT_EQ(1, menu->chosenLevel);
}

TEST_F(MenuTest, UpAndDownWrapAndOnlyTheFirstOfSeveralButtonsCounts) {
  struct Case {
    int mode;
    int from;
    int button;
    int to;
  };
  for (const Case& c : {Case{kPause, 0, kStickUp, 3}, Case{kPause, 3, kStickDown, 0},
                        Case{kPause, 1, kButtonSelect, 2}, Case{kGameOver, 0, kStickUp, 2},
                        Case{kGameOver, 2, kStickDown, 0}, Case{kTitle, 3, kButtonSelect, 0}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " from " << c.from);
    menu->selected = c.from;
    menu->pulse = 5;
    EXPECT_EQ(-1, Tap(c.mode, c.button));
    EXPECT_EQ(c.to, menu->selected);
    EXPECT_EQ(31, menu->pulse);  // bright again
  }

  // Down pressed, then up and START added, then all released: one step down.
  menu->selected = 1;
  EXPECT_EQ(-1, Frame(kPause, {kStickDown}));
  EXPECT_EQ(-1, Frame(kPause, {kStickDown, kStickUp, kButtonStart}));
  EXPECT_EQ(-1, Frame(kPause, {kButtonStart}));
  EXPECT_EQ(-1, Frame(kPause));
  EXPECT_EQ(2, menu->selected);
}

TEST_F(MenuTest, EachModeReturnsItsOwnItemNumbers) {
  struct Case {
    int mode;
    int downs;
    int result;
  };
  for (const Case& c :
       {Case{kPause, 0, 0}, Case{kPause, 1, 1}, Case{kPause, 3, 3}, Case{kGameOver, 0, 0},
        Case{kGameOver, 2, 2}, Case{kTitle, 0, 0}, Case{kTitle, 1, 1}, Case{kTitle, 3, 3}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " downs " << c.downs);
    for (int i = 0; i < c.downs; ++i) Tap(c.mode, kStickDown);
    EXPECT_EQ(c.result, Tap(c.mode, kButtonStart));
  }
}

TEST_F(MenuTest, SettingsOpensAtMusicVolumeAndDoneReturnsToSettings) {
  struct Case {
    int mode;
    int settingsItem;
  };
  for (const Case& c : {Case{kPause, 2}, Case{kGameOver, 1}, Case{kTitle, 2}}) {
    SCOPED_TRACE(c.mode);
    menu->selected = c.settingsItem;
    EXPECT_EQ(-1, Tap(c.mode, kButtonStart));
    EXPECT_EQ(1, menu->inSettings);
    EXPECT_EQ(0, menu->selected);
    // Nothing is chosen from the settings page, not even MUSIC VOLUME.
    EXPECT_EQ(-1, Tap(c.mode, kButtonStart));
    EXPECT_EQ(1, menu->inSettings);
    Tap(c.mode, kStickUp);  // wraps to DONE
    EXPECT_EQ(2, menu->selected);
    EXPECT_EQ(-1, Tap(c.mode, kButtonStart));
    EXPECT_EQ(0, menu->inSettings);
    EXPECT_EQ(c.settingsItem, menu->selected);
    SoundsPlayed();
  }
}

TEST_F(MenuTest, SwapStereoTogglesAndClicksOnTheLeftOnly) {
  menu->inSettings = 1;
  menu->selected = 1;
  EXPECT_EQ(-1, Tap(kPause, kButtonStart));
  EXPECT_EQ(1, sound->swapStereo);
  EXPECT_EQ(1, mixer->swapStereo);
  const Voice& click = mixer->voices[CMixer::kVoiceCount - 2];
  ASSERT_TRUE(click.active);
  EXPECT_EQ(5, click.soundId);
  EXPECT_GT(click.leftVolume, 0);
  EXPECT_EQ(0, click.rightVolume);
  EXPECT_EQ((std::vector<int>{7, 5}), SoundsPlayed());
  Tap(kPause, kButtonStart);
  EXPECT_EQ(0, sound->swapStereo);
  EXPECT_EQ(1, menu->inSettings);
}

TEST_F(MenuTest, MusicVolumeMovesOneStepPerFrameOnlyOnItsRow) {
  menu->inSettings = 1;
  sound->SetMusicVolume(250);
  for (int i = 0; i < 10; ++i) Frame(kPause, {kStickRight});
  EXPECT_EQ(256, sound->musicVolume);
  EXPECT_EQ(256, mixer->musicVolume);
  for (int i = 0; i < 6; ++i) Frame(kPause, {kStickLeft});
  EXPECT_EQ(250, sound->musicVolume);
  Frame(kPause, {kStickLeft, kStickRight});
  EXPECT_EQ(250, sound->musicVolume);
  menu->selected = 1;
  Frame(kPause, {kStickLeft});
  EXPECT_EQ(250, sound->musicVolume);
  // Not on the settings page: left and right leave the volume alone.
  menu->inSettings = 0;
  menu->selected = 0;
  Frame(kPause, {kStickLeft});
  EXPECT_EQ(250, sound->musicVolume);
}

TEST_F(MenuTest, TheLevelChooserIsBoundedByTheHighestLevelAndMovesEveryFifteenFrames) {
  // Without a later level reached, the item is plain and nothing moves.
  menu->selected = 1;
  for (int i = 0; i < 30; ++i) Frame(kPause, {kStickRight});
  EXPECT_EQ(0, menu->chosenLevel);
  EXPECT_STREQ("NEW GAME", menu->NewGameText());

  state->highestLevel = 3;
  menu->repeatCount = 0;
  for (int i = 0; i < 14; ++i) Frame(kPause, {kStickRight});
  EXPECT_EQ(0, menu->chosenLevel);
  Frame(kPause, {kStickRight});
  EXPECT_EQ(1, menu->chosenLevel);
  for (int i = 0; i < 30; ++i) Frame(kPause, {kStickRight});
  EXPECT_EQ(3, menu->chosenLevel);
  Frame(kPause);  // the item's text is made at the start of a frame
  EXPECT_STREQ("NEW GAME:LEVEL 4", menu->NewGameText());
  for (int i = 0; i < 60; ++i) Frame(kPause, {kStickRight});
  EXPECT_EQ(3, menu->chosenLevel);
  for (int i = 0; i < 90; ++i) Frame(kPause, {kStickLeft});
  EXPECT_EQ(0, menu->chosenLevel);

  // Only on the mode's NEW GAME item: pause item 1, game-over and title item 0.
  struct Case {
    int mode;
    int item;
    bool moves;
  };
  for (const Case& c : {Case{kPause, 0, false}, Case{kPause, 1, true}, Case{kGameOver, 0, true},
                        Case{kGameOver, 1, false}, Case{kTitle, 0, true}, Case{kTitle, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " item " << c.item);
    menu->chosenLevel = 0;
    menu->selected = c.item;
    for (int i = 0; i < 15; ++i) Frame(c.mode, {kStickRight});
    EXPECT_EQ(c.moves ? 1 : 0, menu->chosenLevel);
  }
  // The settings page's first row is MUSIC VOLUME, not the level.
  menu->chosenLevel = 0;
  menu->inSettings = 1;
  menu->selected = 0;
  for (int i = 0; i < 15; ++i) Frame(kGameOver, {kStickRight});
  EXPECT_EQ(0, menu->chosenLevel);
}

TEST_F(MenuTest, TheChosenLevelIsKeptAfterAChoice) {
  state->highestLevel = 5;
  menu->chosenLevel = 4;
  EXPECT_EQ(0, Tap(kGameOver, kButtonStart));
  EXPECT_EQ(4, menu->chosenLevel);
  EXPECT_STREQ("NEW GAME:LEVEL 5", menu->NewGameText());
}

// What a page should look like: its items centred from the given row down,
// 16 rows apart, the highlighted one in the pulse's grey.
std::vector<uint16_t> ExpectedItems(const std::vector<std::string>& items, int top, int highlighted,
                                    int pulse) {
  CGraphics* graphics = CGraphics::Instance();
  graphics->ClearScreen();
  uint16_t* buffer = graphics->GetBackBuffer();
  const uint16_t grey = static_cast<uint16_t>(pulse << 11 | pulse << 6 | pulse);
  for (size_t i = 0; i < items.size(); ++i) {
    DrawTextCentredBold(items[i].c_str(), 160, top + 16 * static_cast<int>(i),
                        static_cast<int>(i) == highlighted ? grey : kWhite, buffer, 512);
  }
  return std::vector<uint16_t>(buffer, buffer + 320 * 240);
}

std::vector<uint16_t> Drawn() {
  const uint16_t* buffer = CGraphics::Instance()->GetBackBuffer();
  return std::vector<uint16_t>(buffer, buffer + 320 * 240);
}

TEST_F(MenuTest, EachPageIsDrawnAtItsRowsAndSixtyRowsLowerInTheTutorial) {
  struct Case {
    int mode;
    bool tutorial;
    int selected;
    int top;
    std::vector<std::string> items;
  };
  const std::vector<Case> cases = {
      {kPause, false, 0, 88, {"RESUME GAME", "NEW GAME", "SETTINGS", "QUIT"}},
      {kGameOver, false, 2, 96, {"NEW GAME", "SETTINGS", "QUIT"}},
      {kTitle, true, 1, 148, {"NEW GAME", "RESUME TUTORIAL", "SETTINGS", "QUIT"}},
      {kPause, true, 3, 148, {"RESUME GAME", "NEW GAME", "SETTINGS", "QUIT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " tutorial " << c.tutorial);
    state->tutorialMode = c.tutorial ? 1 : 0;
    menu->selected = c.selected;
    menu->ResetPulse();
    CGraphics::Instance()->ClearScreen();
    Frame(c.mode);
    const std::vector<uint16_t> drawn = Drawn();
    EXPECT_TRUE(drawn == ExpectedItems(c.items, c.top, c.selected, 30));
  }

  state->highestLevel = 2;
  menu->chosenLevel = 1;
  menu->selected = 3;
  menu->ResetPulse();
  CGraphics::Instance()->ClearScreen();
  Frame(kGameOver);
  EXPECT_TRUE(Drawn() == ExpectedItems({"NEW GAME:LEVEL 2", "SETTINGS", "QUIT"}, 96, 3, 30));
}

TEST_F(MenuTest, TheChoosingFrameDrawsNothing) {
  Frame(kPause, {kButtonStart});
  CGraphics::Instance()->ClearScreen();
  const std::vector<uint16_t> blank = Drawn();
  EXPECT_EQ(0, Frame(kPause));
  EXPECT_TRUE(Drawn() == blank);
}

// The frame on which SETTINGS or DONE is chosen already shows the page it
// leads to, drawn as any later frame of that page is: never the items of one
// page under the volume bar of the other.
TEST_F(MenuTest, TheFrameThatOpensOrLeavesTheSettingsShowsOnlyThePageItLeadsTo) {
  struct Case {
    int mode;
    bool fromSettings;
    int selected;  // SETTINGS, or DONE on the settings page
  };
  for (const Case& c : {Case{kPause, false, 2}, Case{kGameOver, false, 1}, Case{kPause, true, 2},
                        Case{kTitle, true, 2}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " from settings " << c.fromSettings);
    menu->inSettings = c.fromSettings ? 1 : 0;
    menu->selected = c.selected;
    Frame(c.mode, {kButtonStart});
    CGraphics::Instance()->ClearScreen();
    EXPECT_EQ(-1, Frame(c.mode));
    EXPECT_EQ(c.fromSettings ? 0 : 1, menu->inSettings);
    const std::vector<uint16_t> choosing = Drawn();
    // The next frame of the same page, with the highlight as bright.
    menu->pulse = 32;
    menu->pulseStep = -1;
    CGraphics::Instance()->ClearScreen();
    Frame(c.mode);
    EXPECT_TRUE(Drawn() == choosing);
    SoundsPlayed();
  }
}

TEST_F(MenuTest, ThePulseSwingsBetweenZeroAndThirtyOne) {
  std::vector<int> seen;
  for (int i = 0; i < 64; ++i) {
    Frame(kPause);
    seen.push_back(menu->pulse);
  }
  EXPECT_EQ(30, seen[0]);
  EXPECT_EQ(0, seen[30]);
  EXPECT_EQ(1, seen[31]);
  EXPECT_EQ(31, seen[61]);
  EXPECT_EQ(30, seen[62]);
}

TEST_F(MenuTest, TheSettingsPageShowsTheVolumeBarAndTheChannels) {
  menu->inSettings = 1;
  const int top = 96;  // three items in the pause position
  auto at = [](int x, int y) { return CGraphics::Instance()->GetBackBuffer()[y * 320 + x]; };

  struct Case {
    int volume;
    int selected;
    uint8_t swapped;
  };
  for (const Case& c : {Case{256, 0, 0}, Case{100, 1, 1}, Case{0, 2, 0}}) {
    SCOPED_TRACE(c.volume);
    sound->SetMusicVolume(c.volume);
    sound->SetSwapStereo(c.swapped);
    menu->selected = c.selected;
    CGraphics::Instance()->ClearScreen();
    Frame(kPause);
    const uint16_t bar = c.selected == 0 ? 0x87F0 : 0x0500;
    const int end = 128 + c.volume / 4;
    for (int row = top - 15; row <= top - 12; ++row) {
      EXPECT_EQ(0, at(127, row));
      for (int x = 128; x <= 192; ++x) {
        ASSERT_EQ(x <= end ? bar : 0x8410, at(x, row)) << x << "," << row;
      }
      EXPECT_EQ(0, at(193, row));
    }
    EXPECT_EQ(0, at(160, top - 11));
    EXPECT_EQ(0, at(160, top - 16));

    std::vector<uint16_t> drawn = Drawn();
    CGraphics::Instance()->ClearScreen();
    uint16_t* buffer = CGraphics::Instance()->GetBackBuffer();
    const uint16_t channels = c.selected == 1 ? 0x83FF : 0x001F;
    DrawTextBold(c.swapped ? "R" : "L", 70, top + 10, channels, buffer, 512);
    DrawTextBold(c.swapped ? "L" : "R", 237, top + 10, channels, buffer, 512);
    // The labels stand beside the items, clear of the centred texts.
    for (int y = top + 8; y < top + 26; ++y) {
      for (int x = 62; x < 87; ++x) ASSERT_EQ(buffer[y * 320 + x], drawn[y * 320 + x]);
      for (int x = 236; x < 259; ++x) ASSERT_EQ(buffer[y * 320 + x], drawn[y * 320 + x]);
    }
  }
}

}  // namespace
