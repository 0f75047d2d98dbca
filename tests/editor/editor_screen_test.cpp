// What the editor shows: the toolbar's fixed pixels, the help boxes, the
// cursor, the picker and the menu.
#include "editor/editor_screen.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/creature_picker.h"
#include "editor_fixture.h"
#include "platform/draw.h"

namespace {

constexpr uint16_t kYellow = 0xFFE0;

class EditorScreenTest : public EditorTest {
 protected:
  uint16_t* Buffer() { return CGraphics::Instance()->GetBackBuffer(); }
  uint16_t At(int x, int y) { return Buffer()[y * 320 + x]; }
  void Draw() {
    CGraphics::Instance()->ClearScreen();
    DrawEditorScreen(state, Buffer());
  }
  std::vector<uint16_t> Rows(int first, int last) {
    return std::vector<uint16_t>(Buffer() + first * 320, Buffer() + (last + 1) * 320);
  }
  // FNV-1a of a run of pixels.
  static uint64_t Hash(const std::vector<uint16_t>& pixels) {
    uint64_t hash = 14695981039346656037ull;
    for (uint16_t pixel : pixels) {
      hash = (hash ^ (pixel & 0xFFu)) * 1099511628211ull;
      hash = (hash ^ (pixel >> 8)) * 1099511628211ull;
    }
    return hash;
  }
};

TEST_F(EditorScreenTest, ToolbarGuidesAndProtectedCells) {
  AddMaps(1);
  state.wallKind = 3;
  state.cursorRow = 10;
  Draw();
  EXPECT_EQ(0x4208, At(36, 236));  // column 4 holds nothing
  for (int x = 16; x <= 23; ++x) {
    EXPECT_EQ(kYellow, At(x, 232)) << x;
    EXPECT_EQ(kYellow, At(x, 239)) << x;
  }
  EXPECT_EQ(kYellow, At(16, 235));
  EXPECT_EQ(kYellow, At(23, 237));
  EXPECT_EQ(0x03E8, At(160, 50));
  EXPECT_EQ(0x03E8, At(300, 116));
  for (auto [x, y] : {std::pair{8, 8}, {15, 15}, {15, 8}, {304 + 7, 216}, {8 + 3, 216 + 3}}) {
    EXPECT_EQ(0xF800, At(x, y)) << x << "," << y;
  }
  EXPECT_EQ(0x07E0, At(267, 233));  // insert
  EXPECT_EQ(0xF800, At(273, 233));  // delete
  EXPECT_EQ(0x738E, At(152, 236));  // slot frames
  EXPECT_EQ(0x738E, At(215, 236));

  // The toolbar's lines and texts with the wall pictures left out (they are
  // artwork): fixed pixel for pixel.
  state.wallKind = 1;
  Draw();
  std::vector<uint16_t> strip = Rows(232, 239);
  for (int row = 0; row < 8; ++row) std::fill_n(strip.begin() + row * 320, 32, 0);
  EXPECT_EQ(0x0ddf31e15ceb9947ull, Hash(strip));
}

TEST_F(EditorScreenTest, NumbersAndSlots) {
  AddMaps(1);
  state.currentMap = 99;  // three digits run into the next-map arrow
  state.minimumCreatures = 0;
  state.startingCreatures = 100;
  state.slotPictures[0] = 34;
  state.slotPictures[1] = 50;
  state.slotPictures[3] = 5;
  Draw();
  const std::vector<uint16_t> drawn = Rows(232, 239);

  CGraphics::Instance()->ClearScreen();
  for (int y = 232; y < 240; ++y) DrawLine(0, y, 319, y, 0x4208, Buffer());
  DrawText("100", 298, 232, kWhite, Buffer(), 256);
  DrawText("100", 246, 232, kYellow, Buffer(), 256);
  DrawText("000", 224, 232, kYellow, Buffer(), 256);
  const std::vector<uint16_t> texts = Rows(232, 239);
  for (int x : {298, 303, 310, 224, 230, 236, 250, 256}) {
    for (int y = 0; y < 7; ++y) {
      EXPECT_EQ(texts[y * 320 + x], drawn[y * 320 + x]) << x << "," << y + 232;
    }
  }
  // Slot 2 is empty: only its frame and the toolbar behind it.
  for (int x = 169; x <= 174; ++x) EXPECT_EQ(0x4208, drawn[3 * 320 + x]) << x;
  const Image* picture = CGraphics::Instance()->GetImage(5);
  EXPECT_EQ(0, std::memcmp(picture->pixels, drawn.data() + 176, 16));
}

TEST_F(EditorScreenTest, HelpBoxCursorPickerAndMenu) {
  AddMaps(1);
  const uint16_t kHelpInside = 0;  // cleared screen: a panel changes (160, 205)
  state.cursorRow = kToolbarRow;
  state.cursorColumn = 4;
  Draw();
  EXPECT_EQ(kHelpInside, At(100, 205));   // no help box on column 4
  EXPECT_NE(0x4208, At(8 * 4 + 3, 236));  // but the cursor
  state.cursorColumn = 35;
  Draw();
  EXPECT_NE(kHelpInside, At(100, 205));
  EXPECT_EQ(nullptr, HelpForColumn(37));
  EXPECT_STREQ("COPIED MAP WILL BE LAST MAP", HelpForColumn(35)->hint);

  // The cursor is a two-pixel plus that fills its cell.
  state.cursorColumn = 10;
  state.cursorRow = 10;
  Draw();
  EXPECT_EQ(At(80, 83), At(87, 84));
  EXPECT_EQ(At(83, 80), At(84, 87));
  EXPECT_NE(0, At(83, 80));
  EXPECT_EQ(0, At(80, 80));

  state.cursorRow = kToolbarRow;
  state.cursorColumn = 19;
  OpenPicker(state, 0);
  Draw();
  EXPECT_EQ(0x738E, At(150, 193));  // the picker's grid
  const uint16_t outline = At(151, 194);
  EXPECT_NE(0x738E, outline);              // the highlight around the top-left creature
  EXPECT_EQ(0x4208, At(8 * 19 + 3, 235));  // nor the cursor
  EXPECT_EQ(0, At(100, 205));              // no help box under the picker

  state.menuOpen = true;
  Draw();
  EXPECT_EQ(0x738E, At(151, 194));  // behind the menu, no highlight
}

TEST_F(EditorScreenTest, MenuFramesAreFixed) {
  // A pulse step and then the frames of both menus, with the message.
  state.menuOpen = true;
  EditorMenu* menu = EditorMenu::Instance();
  menu->SetMessage("MAPS SAVED");
  CGraphics::Instance()->ClearScreen();
  HandleInput(*input, state);
  EXPECT_EQ(0xa6c0b56006f2035cull, Hash(Rows(0, 239)));
  menu->SetMessage("ERROR LOADING MAPS.DAT");
  state.menuKind = kLoadFailedMenu;
  CGraphics::Instance()->ClearScreen();
  HandleInput(*input, state);
  EXPECT_EQ(0x1d0c59990a4c2fc2ull, Hash(Rows(0, 239)));
}

}  // namespace
