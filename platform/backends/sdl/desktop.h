// The desktop machine behind the console operations: one SDL window, the
// keyboard and game pads, and the requests the window's user makes.
#pragma once

#include <cstdint>

#include "platform/program.h"

struct SDL_Window;

namespace desktop {

// Starts SDL and opens the program's window. Without a display, says so in
// one line on stderr and returns false.
bool OpenDesktop(const ProgramInfo& program);
// The installed command's name, which is also the window's class and the
// desktop entry's name: "zentravok", "zentravok-editor".
const char* DesktopAppId(ProgramKind kind);
bool DesktopOpen();
// The program's window; null while none is open.
SDL_Window* DesktopWindow();
// Closes the window; sound may still be playing out.
void CloseWindow();
// Closes everything SDL holds.
void ShutDown();

// Frames are presented as they come, not at the display's refresh (before
// OpenDesktop: --no-vsync).
void RefuseVsync();

// Shows a 320 x 240 RGB565 frame at the display's next refresh (at once
// without vsync), and again when the window is uncovered or resized.
void ShowFrame(const uint16_t* frame);
// Presents the newest frame not yet shown when the display's refresh is due
// (a still menu left alone: when its lower rate's next present is due).
void PresentIfDue();
// Microseconds until a frame waiting for its present is due; 0 when none waits.
uint64_t MicrosecondsUntilPresentDue();
bool Minimised();
// Nothing the window shows depends on the moment the next frame comes: it is
// minimised, or shows a still menu at its own lower rate.
bool PictureIdle();
void RedrawWindow();
void ToggleFullScreen();

// Handles everything that happened to the window, keyboard and pads since the
// last call. Called often, so the window stays responsive in long waits.
void PumpEvents();

// Counts one shown frame for ZV_SMOKE_FRAMES.
void NoteFrameShown();
bool TakeCloseRequest();

}  // namespace desktop
