// The virtual console behind game-headless and editor-headless, and the
// controls that unit tests use to drive it without a button script.
#pragma once

#include <cstdint>

namespace headless {

// Holds or lets go of one input line by bit number (see platform/input.h).
// Without a button script nothing is held until a test says so.
void SetButton(int bit, bool held);
void ReleaseAllButtons();

// A player inside the program (the playtest autopilot): asked once per poll
// of the input, before the buttons are read, it holds buttons with
// SetButton. A null source removes it.
using InputSource = void (*)(void* context);
void SetInputSource(InputSource source, void* context);

// The virtual counter: it moves only when the program waits.
uint32_t Counter();
void SetCounter(uint32_t counts);

// Frames handed to the display so far, the last of them, and which of the
// two display buffers it went to (0 = A, 1 = B).
uint32_t FramesShown();
const uint16_t* LastFrame();
int LastFrameBuffer();

// Bytes the virtual sound device has accepted since it was opened.
uint64_t SoundBytesAccepted();
// With false, SoundDeviceOpen fails as with --no-sound (default true).
void SetSoundAvailable(bool available);

// Outside a headless run (unit tests) ReturnToLauncher returns at once, as
// when the launcher cannot be started; this counts those calls.
uint32_t LauncherReturns();

}  // namespace headless
