// The editor on the desktop back end, driven with synthetic SDL events on the
// dummy video driver: the pointer at every window size, painting and clicking
// with the mouse, the wheel, the shortcuts, the title and the overlay.
#include "platform/backends/sdl/editor_desktop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/creature_picker.h"
#include "editor/editor_main.h"
#include "editor/editor_menu.h"
#include "editor/editor_seam.h"
#include "editor/map_list.h"
#include "headless/temp_dir.h"
#include "platform/backends/sdl/desktop.h"
#include "platform/hardware.h"
#include "platform/levels_path.h"
#include "platform/program.h"

namespace {

constexpr int kScale = 3;  // the window opens at 960 x 720 on the dummy display

// Two maps, the first with a soldier and a lemon shark in its slots.
MapList TwoMaps() {
  MapList maps;
  for (int i = 0; i < 2; ++i) {
    auto map = std::make_unique<MapRecord>();
    map->minimumCreatures = 20;
    map->startingCreatures = 40;
    maps.push_back(std::move(map));
  }
  maps[0]->creatureCount = 2;
  maps[0]->creatureIds[0] = 2;
  maps[0]->creatureIds[1] = 3;
  maps[1]->tiles[TileIndex(7, 7)] = 4;
  return maps;
}

class EditorDesktop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(desktop::OpenDesktop(ThisProgram()));
  }
  static void TearDownTestSuite() { desktop::ShutDown(); }

  void SetUp() override {
    window = desktop::DesktopWindow();
    ASSERT_NE(nullptr, window);
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, kScreenWidth * kScale, kScreenHeight * kScale);
    desktop::PumpEvents();
    ASSERT_TRUE(WriteMaps(TwoMaps(), file.c_str()));
    NameLevelsFile(file.c_str());
    ASSERT_TRUE(StartEditing(state, file.c_str()));
    EditorMenu::Instance()->Reset();
    OfferEditingSeam(&seam);
  }

  void TearDown() override {
    OfferEditingSeam(nullptr);
    NameLevelsFile(nullptr);
  }

  void Push(SDL_Event event) { ASSERT_EQ(1, SDL_PushEvent(&event)); }

  // Window coordinates of a pixel of the picture in the 960 x 720 window.
  static int Window(int pixel) { return kScale * pixel + 1; }

  void MoveTo(int windowX, int windowY) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(window);
    event.motion.x = windowX;
    event.motion.y = windowY;
    Push(event);
    desktop::PumpEvents();
  }
  void Button(bool down, int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = Window(x);
    event.button.y = Window(y);
    Push(event);
    desktop::PumpEvents();
  }
  // A press and release on one picture pixel.
  void Click(int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
    Button(true, x, y, button);
    Button(false, x, y, button);
  }
  void Wheel(int steps) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(window);
    event.wheel.y = steps;
    Push(event);
    desktop::PumpEvents();
  }
  void Key(SDL_Keycode key, uint16_t mod = KMOD_NONE, bool down = true) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = mod;
    Push(event);
    desktop::PumpEvents();
  }

  uint8_t Tile(int column, int row) { return state.CurrentMap()->tiles[TileIndex(column, row)]; }

  // The overlay over a black frame, and whether it left the frame itself alone.
  std::vector<uint16_t> Overlay() {
    std::vector<uint16_t> frame(kScreenPixels, 0);
    const uint16_t* shown = desktop::PrepareEditorFrame(frame.data(), window, "Zentravok");
    EXPECT_EQ(std::vector<uint16_t>(kScreenPixels, 0), frame);
    return std::vector<uint16_t>(shown, shown + kScreenPixels);
  }
  // Where the overlay differs from a black frame: {left, top, right, bottom},
  // or all -1 when nowhere.
  static std::vector<int> Drawn(const std::vector<uint16_t>& overlay) {
    std::vector<int> box = {kScreenWidth, kScreenHeight, -1, -1};
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (overlay[y * kScreenWidth + x] == 0) continue;
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
      }
    }
    return box[2] < 0 ? std::vector<int>{-1, -1, -1, -1} : box;
  }

  TempDir dir;
  const std::string file = dir.File("campaign.dat");
  SDL_Window* window = nullptr;
  EditorState state;
  EditorSeam seam{state};
};

TEST_F(EditorDesktop, ThePointerFindsItsCellAtEveryWindowSize) {
  const struct {
    int width, height;  // 0: full screen on the 1024 x 768 dummy display
    int x, y;           // in the window
    int column, row;    // the cursor afterwards (-1: where it was)
  } cases[] = {
      {960, 720, 3 * 100 + 2, 3 * 50 + 2, 12, 6},
      {960, 720, 959, 719, 39, 29},  // the toolbar's last item
      // Scale 2 in a 1000 x 700 window: the picture is 640 x 480 from (180, 110).
      {1000, 700, 180 + 2 * 200, 110 + 2 * 100, 25, 12},
      {1000, 700, 180, 110 + 2 * 235, 0, 29},
      {1000, 700, 60, 300, -1, -1},  // in the letterbox
      {1000, 700, 900, 300, -1, -1},
      // Full screen: scale 3 from (32, 24).
      {0, 0, 32 + 3 * 8, 24 + 3 * 8, 1, 1},
      {0, 0, 32 + 3 * 319, 24 + 3 * 100, 39, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
    if (c.width == 0) {
      desktop::ToggleFullScreen();
      EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));  // the pointer stays in sight
    } else {
      SDL_SetWindowFullscreen(window, 0);
      SDL_SetWindowSize(window, c.width, c.height);
    }
    desktop::PumpEvents();
    state.cursorColumn = 5;
    state.cursorRow = 5;
    MoveTo(c.x, c.y);
    EXPECT_EQ(c.column < 0 ? 5 : c.column, state.cursorColumn);
    EXPECT_EQ(c.row < 0 ? 5 : c.row, state.cursorRow);
    if (c.width == 0) desktop::ToggleFullScreen();
  }
}

TEST_F(EditorDesktop, ADragPaintsEveryCellOnItsWayAsAHeldButtonDoes) {
  state.wallKind = 2;
  // From (0, 0) to (3, 3) in one move: a diagonal over the protected (1, 1).
  Button(true, 4, 4);
  MoveTo(Window(3 * 8 + 4), Window(3 * 8 + 4));
  EXPECT_EQ(2, Tile(0, 0));
  EXPECT_EQ(0, Tile(1, 1));
  EXPECT_EQ(2, Tile(2, 2));
  EXPECT_EQ(2, Tile(3, 3));
  EXPECT_EQ(3, state.undo->Current());  // one step per changed cell
  // On to the right: every cell of the row, none skipped. Over the toolbar
  // the stroke keeps to the map's last row.
  MoveTo(Window(12 * 8), Window(3 * 8 + 4));
  MoveTo(Window(12 * 8), Window(236));
  Button(false, 12 * 8, 236);
  for (int c = 3; c <= 12; ++c) EXPECT_EQ(2, Tile(c, 3)) << c;
  EXPECT_EQ(2, Tile(12, 28));
  EXPECT_EQ(3 + 9 + 25, state.undo->Current());
  EXPECT_EQ(28, state.cursorRow);  // let go over CLEAR, which did not act
  EXPECT_EQ(2, Tile(0, 0));

  // The right button clears, a cell at a time, and never on a protected cell.
  state.CurrentMap()->tiles[TileIndex(1, 1)] = 3;  // as a file from elsewhere may have it
  state.undo->Record(state.CurrentMap()->tiles);
  const int steps = state.undo->Current();
  Button(true, 0, 8 + 4, SDL_BUTTON_RIGHT);
  MoveTo(Window(3 * 8), Window(8 + 4));
  Button(false, 3 * 8, 8 + 4, SDL_BUTTON_RIGHT);
  EXPECT_EQ(3, Tile(1, 1));
  EXPECT_EQ(2, Tile(2, 2));
  MoveTo(Window(3 * 8), Window(3 * 8));
  Button(true, 3 * 8, 3 * 8, SDL_BUTTON_RIGHT);
  Button(false, 3 * 8, 3 * 8, SDL_BUTTON_RIGHT);
  EXPECT_EQ(0, Tile(3, 3));
  EXPECT_EQ(steps + 1, state.undo->Current());

  // A release lost outside the window does not keep the next press from
  // starting a stroke of its own.
  Button(true, 20 * 8, 20 * 8);
  Button(true, 25 * 8, 20 * 8);
  EXPECT_EQ(2, Tile(25, 20));
  EXPECT_EQ(0, Tile(22, 20));
}

TEST_F(EditorDesktop, ClicksOnTheToolbarDoWhatAAndXDo) {
  constexpr int kToolbarY = 235;
  Click(2 * 8 + 3, kToolbarY);  // the third wall kind
  EXPECT_EQ(3, state.wallKind);
  Click(28 * 8 + 3, kToolbarY);  // minimum creatures: A raises, X lowers
  Click(28 * 8 + 3, kToolbarY);
  Click(29 * 8 + 3, kToolbarY, SDL_BUTTON_RIGHT);
  EXPECT_EQ(30, state.minimumCreatures);
  Click(20 * 8 + 3, kToolbarY, SDL_BUTTON_RIGHT);  // empties the second slot
  EXPECT_EQ(kEmptySlot, state.slotIds[1]);
  EXPECT_EQ(2, state.slotIds[0]);

  // A press on one item and a release on another is no click.
  Button(true, 39 * 8 + 3, kToolbarY);
  MoveTo(Window(33 * 8 + 3), Window(kToolbarY));
  EXPECT_EQ(29, state.cursorRow);
  Button(false, 33 * 8 + 3, kToolbarY);
  EXPECT_EQ(2, state.MapCount());
  EXPECT_EQ(0, state.currentMap);
  Click(39 * 8 + 3, kToolbarY);  // next map
  EXPECT_EQ(1, state.currentMap);
  Click(39 * 8 + 3, kToolbarY, SDL_BUTTON_RIGHT);  // the last map stays last
  Click(36 * 8 + 3, kToolbarY, SDL_BUTTON_RIGHT);  // moves this map back
  EXPECT_EQ(0, state.currentMap);
  EXPECT_EQ(4, Tile(7, 7));

  Click(5 * 8 + 3, kToolbarY);  // mirror left to right
  EXPECT_EQ(4, Tile(32, 7));
  Click(9 * 8 + 3, kToolbarY);  // CLEAR
  EXPECT_EQ(0, Tile(7, 7));
  Click(15 * 8 + 3, kToolbarY);  // UNDO
  EXPECT_EQ(4, Tile(7, 7));
  Click(15 * 8 + 3, kToolbarY, SDL_BUTTON_RIGHT);  // and redo
  EXPECT_EQ(0, Tile(7, 7));
}

TEST_F(EditorDesktop, ThePickerIsPointedAtAndClicked) {
  constexpr int kToolbarY = 235;
  Click(21 * 8 + 3, kToolbarY);  // the third slot, empty
  ASSERT_TRUE(state.pickerOpen);
  // While the picker is open the cursor keeps its slot: it says where the
  // creature goes.
  MoveTo(Window(152 + 9 * 1 + 4), Window(195 + 9 * 2 + 4));
  EXPECT_EQ(21, state.cursorColumn);
  EXPECT_EQ(1, state.pickerColumn);
  EXPECT_EQ(2, state.pickerRow);
  Click(100, 100);  // outside the grid: nothing
  EXPECT_TRUE(state.pickerOpen);
  Click(152 + 9 * 3 + 4, 195 + 9 * 2 + 4);  // id 9
  EXPECT_FALSE(state.pickerOpen);
  EXPECT_EQ(9, state.slotIds[2]);

  Click(21 * 8 + 3, kToolbarY);
  ASSERT_TRUE(state.pickerOpen);
  Click(10, 10, SDL_BUTTON_RIGHT);  // cancels, as X does
  EXPECT_FALSE(state.pickerOpen);
  EXPECT_EQ(9, state.slotIds[2]);
  EXPECT_EQ(0, Tile(1, 1));  // and painted nothing
}

TEST_F(EditorDesktop, TheMenusItemsArePointedAtAndClicked) {
  constexpr int kItemY[] = {105, 121, 137};  // RESUME EDITING, SAVE MAPS, EXIT EDITOR
  Click(10 * 8, 10 * 8);
  state.menuOpen = true;
  MoveTo(Window(160), Window(kItemY[1]));
  EXPECT_EQ(1, EditorMenu::Instance()->Selected());
  Click(10 * 8, 12 * 8);  // the map under the menu does not answer
  EXPECT_EQ(0, Tile(10, 12));
  Click(60, kItemY[1]);
  EXPECT_STREQ("MAPS SAVED", EditorMenu::Instance()->Message());
  EXPECT_FALSE(HasUnsavedChanges(state));
  EXPECT_TRUE(state.menuOpen);

  // Pressed on one item and let go on another: no choice.
  Button(true, 160, kItemY[2]);
  Button(false, 160, kItemY[0]);
  EXPECT_TRUE(state.menuOpen);
  EXPECT_FALSE(state.quit);
  Click(160, kItemY[0]);
  EXPECT_FALSE(state.menuOpen);
  state.menuOpen = true;
  Click(270, kItemY[2]);
  EXPECT_TRUE(state.quit);

  // The menu of a file that could not be read has its one item higher up.
  state.quit = false;
  state.menuKind = kLoadFailedMenu;
  Click(160, 115);
  EXPECT_TRUE(state.quit);
}

TEST_F(EditorDesktop, TheWheelTurnsTheWallKind) {
  for (const auto& [steps, kind] : {std::pair{1, 2}, {2, 4}, {1, 1}, {-1, 4}, {-6, 2}}) {
    Wheel(steps);
    EXPECT_EQ(kind, state.wallKind) << steps;
  }
  state.menuOpen = true;  // the menu owns the input
  Wheel(1);
  EXPECT_EQ(2, state.wallKind);
}

TEST_F(EditorDesktop, ShortcutsUndoRedoTurnThePageAndSave) {
  Click(10 * 8, 10 * 8);
  Click(11 * 8, 10 * 8);
  ASSERT_EQ(2, state.undo->Current());
  Key(SDLK_z, KMOD_LCTRL);
  Key(SDLK_z, KMOD_LCTRL);
  EXPECT_EQ(0, Tile(10, 10));
  Key(SDLK_y, KMOD_RCTRL);
  EXPECT_EQ(1, Tile(10, 10));
  Key(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT);
  EXPECT_EQ(1, Tile(11, 10));
  Key(SDLK_z);  // without Ctrl no shortcut
  Key(SDLK_z, KMOD_LCTRL | KMOD_LALT);
  EXPECT_EQ(2, state.undo->Current());

  Key(SDLK_PAGEDOWN);
  EXPECT_EQ(1, state.currentMap);
  Key(SDLK_PAGEUP);
  Key(SDLK_PAGEUP);
  EXPECT_EQ(1, state.currentMap);  // round to the last map
  EXPECT_EQ(4, Tile(7, 7));

  MapList saved;
  Key(SDLK_s, KMOD_LCTRL);
  ASSERT_TRUE(ReadMaps(saved, file.c_str()));
  EXPECT_EQ(EncodeEditedMaps(state), EncodeMaps(saved));
  EXPECT_EQ(1, saved[0]->tiles[TileIndex(10, 10)]);
  EXPECT_FALSE(state.menuOpen);

  // With the menu open the map does not change under it; saving still works
  // and says so in the menu's own line.
  state.menuOpen = true;
  state.CurrentMap()->tiles[TileIndex(20, 20)] = 1;
  Key(SDLK_z, KMOD_LCTRL);
  Key(SDLK_PAGEDOWN);
  EXPECT_EQ(1, Tile(20, 20));
  EXPECT_EQ(1, state.currentMap);
  NameLevelsFile(dir.File("gone/campaign.dat").c_str());
  Key(SDLK_s, KMOD_LCTRL);
  EXPECT_STREQ("ERROR SAVING CAMPAIGN.DAT\nNO SUCH FILE OR DIRECTORY",
               EditorMenu::Instance()->Message());
}

TEST_F(EditorDesktop, KeysPressedWithCtrlAreNoButtonsUntilLetGo) {
  EXPECT_TRUE(desktop::KeyTakenByShortcut(SDL_SCANCODE_LCTRL));  // Ctrl is not A here
  Key(SDLK_x, KMOD_LCTRL);
  EXPECT_TRUE(desktop::KeyTakenByShortcut(SDL_SCANCODE_X));
  EXPECT_FALSE(desktop::KeyTakenByShortcut(SDL_SCANCODE_A));
  Key(SDLK_x, KMOD_NONE, false);
  EXPECT_FALSE(desktop::KeyTakenByShortcut(SDL_SCANCODE_X));
  Key(SDLK_x, KMOD_LCTRL);  // its release lost: pressed again alone, it is X
  Key(SDLK_x);
  EXPECT_FALSE(desktop::KeyTakenByShortcut(SDL_SCANCODE_X));
  Key(SDLK_x, KMOD_NONE, false);

  OfferEditingSeam(nullptr);  // the game: Ctrl fires
  EXPECT_FALSE(desktop::KeyTakenByShortcut(SDL_SCANCODE_LCTRL));
}

TEST_F(EditorDesktop, TheTitleNamesTheFileAndMarksUnsavedChanges) {
  const std::string clean = file + " - Zentravok";
  Overlay();
  EXPECT_EQ(clean, SDL_GetWindowTitle(window));
  Click(10 * 8, 10 * 8);
  Overlay();
  EXPECT_EQ("*" + clean, SDL_GetWindowTitle(window));
  Key(SDLK_z, KMOD_LCTRL);  // undone: nothing unsaved
  Overlay();
  EXPECT_EQ(clean, SDL_GetWindowTitle(window));
  Click(10 * 8, 10 * 8);
  Key(SDLK_s, KMOD_LCTRL);
  Overlay();
  EXPECT_EQ(clean, SDL_GetWindowTitle(window));

  EXPECT_EQ("*bad?name.dat - Zentravok level editor",
            desktop::EditorWindowTitle("bad\nname.dat", true, "Zentravok level editor"));
}

TEST_F(EditorDesktop, TheOverlayNamesTheCreatureUnderTheHighlight) {
  // Nothing to name on the map.
  desktop::NoteEditorFrameDrawn();
  EXPECT_EQ((std::vector<int>{-1, -1, -1, -1}), Drawn(Overlay()));

  // The slot's help box, drawn again as the desktop reaches the slots, with
  // the name on its first line, which slots leave free.
  state.cursorRow = kToolbarRow;
  state.cursorColumn = 22;  // an empty slot
  desktop::NoteEditorFrameDrawn();
  EXPECT_EQ(nullptr, seam.Label());
  const std::vector<uint16_t> empty = Overlay();
  const std::vector<int> box = Drawn(empty);
  EXPECT_GE(box[0], 35);
  EXPECT_GE(box[1], 192);
  EXPECT_LE(box[2], 285);
  EXPECT_LE(box[3], 232);
  state.cursorColumn = 19;
  desktop::NoteEditorFrameDrawn();
  EXPECT_STREQ("SOLDIER", seam.Label());
  const std::vector<uint16_t> soldier = Overlay();
  std::vector<uint16_t> nameOnly(kScreenPixels, 0);
  for (int i = 0; i < kScreenPixels; ++i) nameOnly[i] = soldier[i] != empty[i] ? 1 : 0;
  const std::vector<int> line = Drawn(nameOnly);
  EXPECT_GE(line[1], 193);
  EXPECT_LE(line[3], 203);
  EXPECT_GT(line[0], 115);
  EXPECT_LT(line[2], 205);
  state.cursorColumn = 20;
  desktop::NoteEditorFrameDrawn();
  EXPECT_STREQ("LEMON SHARK", seam.Label());
  EXPECT_NE(soldier, Overlay());

  // The picker: the highlighted creature, in a panel above the picker's.
  OpenPicker(state, 0);
  state.pickerColumn = 3;
  state.pickerRow = 3;
  desktop::NoteEditorFrameDrawn();
  EXPECT_STREQ("EYE", seam.Label());
  const std::vector<int> panel = Drawn(Overlay());
  EXPECT_EQ((std::vector<int>{93, 158, 242, 170}), panel);

  // Behind the menu the picker has no highlight, so nothing is named; what
  // counts is the frame as drawn, not a change the buttons made since.
  desktop::NoteEditorFrameDrawn();
  state.menuOpen = true;
  EXPECT_EQ(panel, Drawn(Overlay()));
  desktop::NoteEditorFrameDrawn();
  EXPECT_EQ(-1, Drawn(Overlay())[0]);
}

TEST_F(EditorDesktop, TheSaveShortcutShowsTheMenusPanelForAWhile) {
  Key(SDLK_s, KMOD_LCTRL);
  desktop::NoteEditorFrameDrawn();
  const std::vector<uint16_t> saved = Overlay();
  EXPECT_EQ((std::vector<int>{40, 154, 279, 166}), Drawn(saved));
  for (int frame = 1; frame < kNoticeFrames; ++frame) Overlay();
  EXPECT_EQ(-1, Drawn(Overlay())[0]);

  NameLevelsFile(dir.File("gone/campaign.dat").c_str());
  Key(SDLK_s, KMOD_LCTRL);
  EXPECT_NE(saved, Overlay());  // the other message
}

}  // namespace
