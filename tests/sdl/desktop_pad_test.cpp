// Game pads through the desktop back end, using SDL's virtual joysticks so no
// device or display is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backends/sdl/desktop.h"
#include "platform/backends/sdl/desktop_buttons.h"
#include "platform/input.h"
#include "platform/program.h"

// Gives this test binary a game-kind program description, with the three pointer fields left null.
const ProgramInfo& ThisProgram() {
  static const ProgramInfo info = {ProgramKind::Game, "desktop-pad-test", "test", nullptr, nullptr,
                                   nullptr};
  return info;
}

namespace {

// Each test starts SDL afresh with one virtual game controller attached and opened, and the
// desktop back end has already seen it plugged in.
class DesktopPad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Declaring every standard axis and button lets the tests drive any of them by its
    // SDL_GameController enum value.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    instance = SDL_JoystickInstanceID(joystick);
    // The tests depend on SDL treating the device as a game controller, so setup stops here
    // otherwise.
    ASSERT_TRUE(SDL_IsGameController(index));
    desktop::PumpEvents();  // the pad is announced as plugged in
    // Taps the tests before left waiting for a shown frame are spent.
    desktop::LatchInputLines();
    desktop::NoteFrameShownToButtons();
  }

  void TearDown() override {
    // A test that unplugs the pad itself has already closed the joystick and set it to null.
    if (joystick != nullptr) SDL_JoystickClose(joystick);
    desktop::CloseAllPads();
    SDL_Quit();
  }

  // Pumping first makes SDL deliver the virtual state changes made since the last call before the
  // lines are read.
  desktop::InputLines Lines() {
    desktop::PumpEvents();
    return desktop::ReadInputLines();
  }

  // Builds a line set with exactly the given bits; Only({}) means nothing is held.
  static desktop::InputLines Only(std::initializer_list<int> bits) {
    desktop::InputLines lines;
    for (int bit : bits) lines.set(bit);
    return lines;
  }

  SDL_Joystick* joystick = nullptr;
  SDL_JoystickID instance = -1;
};

TEST_F(DesktopPad, FaceButtonsMapByPositionAndTheRestByName) {
  const struct {
    SDL_GameControllerButton button;
    desktop::InputLines lines;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_X, Only({kButtonA})},  // left
      {SDL_CONTROLLER_BUTTON_B, Only({kButtonB})},  // right
      // Bottom: X by position, and in the game it fires as well.
      {SDL_CONTROLLER_BUTTON_A, Only({kButtonX, kButtonA})},
      {SDL_CONTROLLER_BUTTON_Y, Only({kButtonY})},  // top
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Only({kButtonL})},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Only({kButtonR})},
      {SDL_CONTROLLER_BUTTON_START, Only({kButtonStart})},
      {SDL_CONTROLLER_BUTTON_BACK, Only({kButtonSelect})},
  };
  EXPECT_EQ(Lines(), Only({}));
  for (const auto& c : cases) {
    // Each button is released before the next is pressed, so each expectation sees a single
    // button; that release is pumped by the next Lines() call.
    SDL_JoystickSetVirtualButton(joystick, c.button, SDL_PRESSED);
    EXPECT_EQ(Lines(), c.lines) << "pad button " << c.button;
    SDL_JoystickSetVirtualButton(joystick, c.button, SDL_RELEASED);
  }
  EXPECT_EQ(Lines(), Only({}));
}

TEST_F(DesktopPad, DpadAndStickCloseTheStickContacts) {
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
  // Two neighbouring directions held together also close the diagonal contact between them.
  EXPECT_EQ(Lines(), Only({kStickDown, kStickLeft, kStickDownLeft}));
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_RELEASED);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_RELEASED);

  // 30000 is far off centre in the ±32767 axis range: positive X is right, and below negative Y is
  // up.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_EQ(Lines(), Only({kStickRight}));
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -30000);
  // X is still pushed right, so adding up gives the up-right diagonal as well.
  EXPECT_EQ(Lines(), Only({kStickRight, kStickUp, kStickUpRight}));
}

TEST_F(DesktopPad, AButtonTappedBetweenTwoPollsIsHeldUntilAFrameIsShown) {
  // Starts from a fresh latch, so only the tap below can appear in the next one.
  desktop::LatchInputLines();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  desktop::PumpEvents();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, SDL_RELEASED);
  desktop::PumpEvents();
  // Both the press and the release were pumped before this latch, yet the tap is still reported.
  EXPECT_EQ(desktop::LatchInputLines(), Only({kButtonStart}));
  desktop::NoteFrameShownToButtons();
  EXPECT_EQ(desktop::LatchInputLines(), Only({}));
}

TEST_F(DesktopPad, AnUnpluggedPadLetsGoOfItsButtons) {
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, SDL_PRESSED);
  EXPECT_EQ(Lines(), Only({kButtonA}));
  SDL_JoystickClose(joystick);
  joystick = nullptr;
  // The virtual pad is the only device attached, so it sits at index 0.
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
  EXPECT_EQ(Lines(), Only({}));
}

}  // namespace
