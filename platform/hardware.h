// The console operations the programs use. Time is counted in the console's
// counter (7,372,800 counts per second, wrapping at 2^32) and in units of 737
// counts (0.1 ms). Each back end provides them all except TicksElapsed,
// ClearFrame and CopyFrame, which are the same everywhere (hardware_common.cpp);
// platform/backends/README.md says what each must do.
#pragma once

#include <cstdint>

// One frame as the display takes it: 320 x 240 RGB565 pixels, row-major.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
constexpr int kScreenPixels = kScreenWidth * kScreenHeight;

// Maps the hardware and programs the display layer. First call of a program.
void OpenHardware();
// Unmaps and closes what OpenHardware opened; called just before leaving.
void CloseHardware();
// Copies the frame into the display buffer not on screen and shows it.
void FlipBuffers(const uint16_t* frame, bool waitVsync);
// Returns at the next vertical sync level.
void WaitVsync();
// The free-running counter.
uint32_t ReadTicks();
// Time since an earlier ReadTicks, in 0.1 ms units (rounded; whole units of
// 736 counts across a wrap of the counter).
uint32_t TicksElapsed(uint32_t start);
// Waits at least that many 0.1 ms units; returns the units reached.
uint32_t WaitTicks(uint32_t units);
// Samples the button lines once; CInput::Poll calls it before it reads them,
// so that every ButtonDown of one poll sees the same moment.
void LatchButtons();
// 1 when the input line with this bit number is pressed, else 0.
int ButtonDown(int bit);
// Sets all 320 x 240 pixels to 0.
void ClearFrame(uint16_t* frame);
// Copies 320 x 240 pixels.
void CopyFrame(uint16_t* destination, const uint16_t* source);
// Hands the machine back to the launcher; returns only when that failed.
void ReturnToLauncher();
// The wall-clock seconds that seed the one srand() of a program.
uint32_t WallClockSeconds();
// True once for every time the user asked the program to end by other means
// than its own menus (the desktop window's close button); the request is
// consumed by this call. The console never asks.
bool TakeCloseRequest();
