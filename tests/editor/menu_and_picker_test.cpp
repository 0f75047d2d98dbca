// The editor's menu and the creature picker as HandleInput drives them:
// latched buttons, wrapping, the one-item menu, and the picker's highlight.
#include "editor/creature_picker.h"
#include "editor_fixture.h"

namespace {

using MenuAndPickerTest = EditorTest;

TEST_F(MenuAndPickerTest, MenuMovesOncePerPressWhenTheButtonIsLetGo) {
  AddMaps(1);
  Click(kButtonStart);
  ASSERT_TRUE(state.menuOpen);
  EditorMenu* menu = EditorMenu::Instance();
  Click(kStickUp);
  EXPECT_EQ(2, menu->Selected());  // wrapped to EXIT EDITOR
  for (int frame = 0; frame < 20; ++frame) Frame({kStickDown});
  EXPECT_EQ(2, menu->Selected());
  Frame();
  EXPECT_EQ(0, menu->Selected());

  // The first button pressed decides: DOWN, then START before DOWN is up.
  Frame({kStickDown});
  Frame({kStickDown, kButtonStart});
  Frame({kButtonStart});
  Frame();
  EXPECT_EQ(1, menu->Selected());
  EXPECT_TRUE(state.menuOpen);

  Click(kButtonSelect);
  Click(kButtonSelect);  // SELECT is a next item too, wrapping to the first
  EXPECT_EQ(0, menu->Selected());
  Click(kButtonStart);  // RESUME EDITING
  EXPECT_FALSE(state.menuOpen);
  EXPECT_FALSE(state.quit);
}

TEST_F(MenuAndPickerTest, TheLoadFailedMenuOffersOnlyExit) {
  state.menuOpen = true;
  state.menuKind = kLoadFailedMenu;
  for (int bit : {kStickDown, kStickUp, kButtonSelect}) {
    Click(bit);
    EXPECT_EQ(0, EditorMenu::Instance()->Selected());
  }
  EXPECT_FALSE(state.quit);
  Click(kButtonStart);
  EXPECT_TRUE(state.quit);
}

TEST_F(MenuAndPickerTest, PickerOpensOnTheSlotsCreatureAndFillsTheSlot) {
  AddMaps(1);
  state.cursorRow = kToolbarRow;
  state.cursorColumn = 19 + 3;
  Click(kButtonA);
  ASSERT_TRUE(state.pickerOpen);
  EXPECT_EQ(0, state.pickerColumn);
  EXPECT_EQ(0, state.pickerRow);
  // Right once, down twice, with the repeat of the cursor: id 15.
  Frame({kStickRight, kStickDown});
  for (int frame = 0; frame < 6; ++frame) Frame({kStickDown});
  EXPECT_EQ(1, state.pickerColumn);
  EXPECT_EQ(2, state.pickerRow);
  Click(kButtonA);
  EXPECT_FALSE(state.pickerOpen);
  EXPECT_EQ(15, state.slotIds[3]);
  EXPECT_EQ(101, state.slotPictures[3]);

  state.slotIds[3] = 9;
  Click(kButtonA);
  EXPECT_EQ(3, state.pickerColumn);
  EXPECT_EQ(2, state.pickerRow);
  Frame({kStickLeft});
  Click(kButtonX);  // cancel: the slot keeps its creature
  EXPECT_FALSE(state.pickerOpen);
  EXPECT_EQ(9, state.slotIds[3]);
  Click(kButtonX);  // X on the slot itself empties it
  EXPECT_EQ(kEmptySlot, state.slotIds[3]);
  EXPECT_EQ(0, state.slotPictures[3]);
}

TEST_F(MenuAndPickerTest, PickerUnderTheMenuStillTakesAOrXFirst) {
  AddMaps(1);
  state.cursorRow = kToolbarRow;
  state.cursorColumn = 19;
  Click(kButtonA);
  Click(kButtonStart);
  ASSERT_TRUE(state.menuOpen);
  ASSERT_TRUE(state.pickerOpen);
  Frame({kStickRight});
  EXPECT_EQ(0, state.pickerColumn);  // the highlight does not move behind the menu
  Click(kButtonA);
  EXPECT_FALSE(state.pickerOpen);
  EXPECT_TRUE(state.menuOpen);
  EXPECT_EQ(0, state.slotIds[0]);
}

TEST_F(MenuAndPickerTest, OnlyTheLatestReleaseInAFrameActs) {
  AddMaps(1);
  state.cursorRow = kToolbarRow;
  state.cursorColumn = 20;
  Frame({kButtonA, kButtonVolUp});
  Frame();
  EXPECT_TRUE(state.pickerOpen);  // A beats VOL UP, which is lost
  EXPECT_EQ(1, state.wallKind);
  Click(kButtonX);
  ASSERT_FALSE(state.pickerOpen);
  Frame({kButtonA, kButtonR});
  Frame();
  EXPECT_FALSE(state.pickerOpen);  // R beats A
}

TEST_F(MenuAndPickerTest, ClosingTheWindowWarnsOnlyWhenSomethingIsUnsaved) {
  AddMaps(1);
  MarkSaved(state);
  HandleCloseRequest(state);
  EXPECT_TRUE(state.quit);  // nothing to lose: one close leaves

  state.quit = false;
  state.slotIds[0] = 3;
  HandleCloseRequest(state);
  EXPECT_TRUE(state.menuOpen);
  EXPECT_FALSE(state.quit);
  EXPECT_STREQ(kUnsavedWarning, EditorMenu::Instance()->Message());
  HandleCloseRequest(state);
  EXPECT_TRUE(state.quit);
}

TEST_F(MenuAndPickerTest, AMenuOpenedByStartStillWarnsBeforeUnsavedMapsAreLost) {
  AddMaps(1);
  Click(kButtonStart);
  ASSERT_TRUE(state.menuOpen);
  HandleCloseRequest(state);
  EXPECT_FALSE(state.quit);
  EXPECT_STREQ(kUnsavedWarning, EditorMenu::Instance()->Message());

  // Resuming drops the warning; closing again starts over.
  Click(kButtonStart);
  ASSERT_FALSE(state.menuOpen);
  HandleCloseRequest(state);
  EXPECT_FALSE(state.quit);
  HandleCloseRequest(state);
  EXPECT_TRUE(state.quit);
}

}  // namespace

namespace {

// A frame in which the desktop user pressed Escape.
void Escape(EditorState& state) {
  CInput input = *CInput::Instance();
  input.backRequest = 1;
  HandleInput(input, state);
}

TEST_F(MenuAndPickerTest, EscapeOpensTheMenuAndBacksOutOfItWithoutChoosing) {
  AddMaps(1);
  Escape(state);
  ASSERT_TRUE(state.menuOpen);
  EditorMenu* menu = EditorMenu::Instance();
  Click(kStickUp);  // EXIT EDITOR highlighted
  ASSERT_EQ(2, menu->Selected());
  Escape(state);  // as RESUME EDITING
  EXPECT_FALSE(state.menuOpen);
  EXPECT_FALSE(state.quit);
  EXPECT_EQ(0, menu->Selected());

  // While a menu button is down, its release decides.
  Escape(state);
  Frame({kButtonStart});
  Escape(state);
  EXPECT_TRUE(state.menuOpen);
  Frame();
  EXPECT_FALSE(state.menuOpen);  // START chose RESUME EDITING

  // The picker is left as X leaves it: the slot keeps its creature.
  state.cursorRow = kToolbarRow;
  state.cursorColumn = 19;
  state.slotIds[0] = 9;
  Click(kButtonA);
  ASSERT_TRUE(state.pickerOpen);
  Escape(state);
  EXPECT_FALSE(state.pickerOpen);
  EXPECT_FALSE(state.menuOpen);
  EXPECT_EQ(9, state.slotIds[0]);
}

TEST_F(MenuAndPickerTest, EscapeDoesNothingInTheMenuWithoutAResumeItem) {
  state.menuOpen = true;
  state.menuKind = kLoadFailedMenu;
  Escape(state);
  EXPECT_TRUE(state.menuOpen);
  EXPECT_FALSE(state.quit);
}

}  // namespace
