// The console operations on the desktop: a window for the display, the
// keyboard and pads for the input lines, and a monotonic clock for the
// counter.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/backends/sdl/desktop.h"
#include "platform/backends/sdl/desktop_buttons.h"
#include "platform/backends/sdl/desktop_clock.h"
#include "platform/backends/sdl/desktop_controls.h"
#include "platform/backends/sdl/editor_desktop.h"
#include "platform/hardware.h"
#include "platform/program.h"
#include "platform/ticks.h"

namespace {

using Clock = std::chrono::steady_clock;

// A program polling this many times in a row with no frame shown and no wait
// is in a loop that only polls; from then on it is held to one poll per
// millisecond. The game's loop polls twice per frame.
constexpr int kFreePolls = 4;
constexpr auto kPollInterval = std::chrono::milliseconds(1);

const Clock::time_point clockStart = Clock::now();
desktop::InputLines latchedLines;
int pollsSincePacing = 0;
Clock::time_point lastLatch;

}  // namespace

void OpenHardware() {
  if (!desktop::DesktopOpen() && !desktop::OpenDesktop(ThisProgram())) std::exit(1);
}

void CloseHardware() {
  desktop::CloseWindow();
}

void FlipBuffers(const uint16_t* frame, bool waitVsync) {
  if (waitVsync) WaitVsync();
  desktop::ShowFrame(frame);
  desktop::NoteFrameShown();
  desktop::PumpEvents();
  pollsSincePacing = 0;
}

// The frame period paces the programs; the window waits for the display's
// refresh itself when it presents (desktop.h), so nothing waits here.
void WaitVsync() {}

uint32_t ReadTicks() {
  const auto since =
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - clockStart);
  return desktop::CountsFromNanoseconds(static_cast<uint64_t>(since.count()));
}

uint32_t WaitTicks(uint32_t units) {
  const uint32_t start = ReadTicks();
  uint32_t reached;
  while ((reached = TicksElapsed(start)) < units) {
    // A finished frame waiting for the display's refresh is shown from here.
    desktop::PresentIfDue();
    const uint32_t sleep = desktop::SleepUnits(units - reached, !desktop::PictureIdle());
    if (sleep > 0) {
      desktop::PumpEvents();
      auto rest = std::chrono::microseconds(sleep * 100);
      const uint64_t due = desktop::MicrosecondsUntilPresentDue();
      if (due > 0 && std::chrono::microseconds(due) < rest) rest = std::chrono::microseconds(due);
      std::this_thread::sleep_for(rest);
    } else {
      std::this_thread::yield();
    }
  }
  pollsSincePacing = 0;
  return reached;
}

void LatchButtons() {
  if (pollsSincePacing >= kFreePolls) {
    const auto due = lastLatch + kPollInterval;
    if (Clock::now() < due) std::this_thread::sleep_until(due);
  } else {
    ++pollsSincePacing;
  }
  desktop::NoteEditorFrameDrawn();
  desktop::PresentIfDue();
  desktop::PumpEvents();
  latchedLines = desktop::LatchInputLines();
  // The controls page has the keyboard and pads while it is open.
  if (desktop::ControlsPageOpen()) latchedLines.reset();
  lastLatch = Clock::now();
}

int ButtonDown(int bit) {
  if (bit < 0 || bit >= desktop::kInputLineCount) return 0;
  return latchedLines.test(static_cast<size_t>(bit)) ? 1 : 0;
}

// There is no launcher on the desktop: going back to it ends the program.
void ReturnToLauncher() {
  desktop::ShutDown();
  std::exit(0);
}

uint32_t WallClockSeconds() {
  return static_cast<uint32_t>(std::time(nullptr));
}

bool TakeCloseRequest() {
  return desktop::TakeCloseRequest();
}
