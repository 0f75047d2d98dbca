// The keyboard through the desktop back end, driven by events pushed into
// SDL's own queue: taps between two polls, Escape and the full-screen chord,
// and the window losing the focus.
#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/backends/sdl/desktop.h"
#include "platform/backends/sdl/desktop_buttons.h"
#include "platform/input.h"
#include "platform/user_requests.h"

namespace {

class DesktopKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    desktop::ReleaseAllKeys();
    desktop::LatchInputLines();
    TakeUserRequests();
  }
  void TearDown() override {
    desktop::ReleaseAllKeys();
    desktop::LatchInputLines();
    TakeUserRequests();
    SDL_Quit();
  }

  void Key(SDL_Scancode key, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // One poll of the program: what happened since the last one, then the lines.
  desktop::InputLines Poll() {
    desktop::PumpEvents();
    return desktop::LatchInputLines();
  }

  static desktop::InputLines Only(std::initializer_list<int> bits) {
    desktop::InputLines lines;
    for (int bit : bits) lines.set(bit);
    return lines;
  }
};

TEST_F(DesktopKeyboard, AKeyTappedBetweenTwoPollsIsHeldUntilAFrameIsShownAtMostTwoPolls) {
  // The game reads its menus only on the polls before it draws, every other
  // poll: a tap stays until a frame was shown, so those reads see it once.
  Key(SDL_SCANCODE_SPACE, true);
  Key(SDL_SCANCODE_SPACE, false);
  Key(SDL_SCANCODE_RETURN, true);
  Key(SDL_SCANCODE_RETURN, false);
  EXPECT_EQ(Poll(), Only({kButtonA, kButtonStart}));
  EXPECT_EQ(Poll(), Only({kButtonA, kButtonStart}));
  EXPECT_EQ(Poll(), Only({}));
  Key(SDL_SCANCODE_SPACE, true);
  Key(SDL_SCANCODE_SPACE, false);
  EXPECT_EQ(Poll(), Only({kButtonA}));
  desktop::NoteFrameShownToButtons();
  EXPECT_EQ(Poll(), Only({}));
  // A key held across polls stays held, and its release shows at once.
  Key(SDL_SCANCODE_LEFT, true);
  EXPECT_EQ(Poll(), Only({kStickLeft}));
  EXPECT_EQ(Poll(), Only({kStickLeft}));
  Key(SDL_SCANCODE_LEFT, false);
  EXPECT_EQ(Poll(), Only({}));
}

TEST_F(DesktopKeyboard, EscapeIsNoButtonButOneBackRequest) {
  Key(SDL_SCANCODE_ESCAPE, true);
  EXPECT_EQ(Poll(), Only({}));
  EXPECT_EQ(TakeUserRequests(), static_cast<uint32_t>(kRequestBack));
  // Held, then let go: nothing more.
  EXPECT_EQ(Poll(), Only({}));
  Key(SDL_SCANCODE_ESCAPE, false);
  EXPECT_EQ(Poll(), Only({}));
  EXPECT_EQ(TakeUserRequests(), 0u);
}

TEST_F(DesktopKeyboard, TheFullScreenChordNeverReachesStart) {
  const struct {
    const char* order;
    SDL_Scancode enter;
    bool altUpFirst;
  } cases[] = {
      {"Alt let go first", SDL_SCANCODE_RETURN, true},
      {"Enter let go first", SDL_SCANCODE_RETURN, false},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, true},
  };
  for (const auto& c : cases) {
    Key(SDL_SCANCODE_LALT, true, KMOD_LALT);
    Key(c.enter, true, KMOD_LALT);
    EXPECT_EQ(Poll(), Only({})) << c.order;
    if (c.altUpFirst) {
      Key(SDL_SCANCODE_LALT, false);
      EXPECT_EQ(Poll(), Only({})) << c.order;
      Key(c.enter, false);
    } else {
      Key(c.enter, false, KMOD_LALT);
      Key(SDL_SCANCODE_LALT, false);
    }
    EXPECT_EQ(Poll(), Only({})) << c.order;
  }
  // Enter alone is START again.
  Key(SDL_SCANCODE_RETURN, true);
  EXPECT_EQ(Poll(), Only({kButtonStart}));
}

TEST_F(DesktopKeyboard, LosingTheFocusOrBeingMinimisedAsksForAPauseAndLetsGoOfKeys) {
  for (SDL_WindowEventID what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
    Key(SDL_SCANCODE_UP, true);
    EXPECT_EQ(Poll(), Only({kStickUp}));
    desktop::NoteFrameShownToButtons();
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(what);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_EQ(Poll(), Only({})) << what;
    EXPECT_EQ(TakeUserRequests(), static_cast<uint32_t>(kRequestPause)) << what;
  }
}

}  // namespace
