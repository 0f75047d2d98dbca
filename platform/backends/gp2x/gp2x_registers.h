// The console's register programming. Everything here works on windows
// handed in as pointers, so it runs the same on the mapped hardware and on
// plain memory buffers in tests; only gp2x_hardware.cpp maps /dev/mem.
#pragma once

#include <array>
#include <cstdint>

#include "platform/program.h"
#include "platform/ticks.h"

namespace gp2x {

// The two windows of physical memory a program maps.
constexpr uint32_t kRegisterPhysical = 0xC0000000u;
constexpr uint32_t kRegisterWindowBytes = 0x10000;
constexpr uint32_t kMemoryPhysical = 0x02000000u;
constexpr uint32_t kMemoryWindowBytes = 0x2000000;

// Register offsets within the register window.
constexpr uint32_t kCounterRegister = 0x0A00;     // 32 bits, 7,372,800 counts per second
constexpr uint32_t kSyncLineRegister = 0x1182;    // bit 4: vertical sync line
constexpr uint32_t kButtonRegisters = 0x1184;     // first of the active-low input ports
constexpr uint32_t kSyncSelectRegister = 0x2804;  // bit 0: which sync level to wait for
constexpr uint32_t kLayerSetUpRegister = 0x28DA;
constexpr uint32_t kLineLengthRegister = 0x290C;
constexpr uint32_t kStartLowFirst = 0x290E;
constexpr uint32_t kStartHighFirst = 0x2910;
constexpr uint32_t kStartLowSecond = 0x2912;
constexpr uint32_t kStartHighSecond = 0x2914;

constexpr uint16_t kLayerSetUp = 0x04AB;
constexpr uint16_t kLineLengthBytes = 640;

// Frame buffers, as offsets into the memory window. The editor's second
// buffer sits one 64 KiB step further than the game's.
constexpr uint32_t kFrameBufferA = 0x1100000;
constexpr uint32_t kFrameBufferBGame = 0x1180000;
constexpr uint32_t kFrameBufferBEditor = 0x1190000;
constexpr uint32_t kFrameBytes = 320 * 240 * 2;

struct Gp2xWindows {
  volatile uint16_t* regs16;  // the register window as 16-bit registers
  volatile uint32_t* regs32;  // the same window as 32-bit registers
  uint8_t* memory;            // the memory window
};

// What FlipBuffers needs between calls.
struct Gp2xDisplay {
  Gp2xWindows windows;
  ProgramKind kind;
  int flipToggle;  // 0: the next frame goes to buffer A, 1: to buffer B
};

struct RegisterWrite {
  uint32_t offset;
  uint16_t value;
};

uint16_t ReadRegister16(const Gp2xWindows& windows, uint32_t offset);
void WriteRegister16(const Gp2xWindows& windows, uint32_t offset, uint16_t value);

// Display layer set-up; the start address is left to the first flip.
void SetUpDisplay(const Gp2xWindows& windows);

// Offset of buffer A (which 0) or B (which 1) in the memory window.
uint32_t FrameBufferOffset(ProgramKind kind, int which);
uint16_t* FrameBuffer(const Gp2xWindows& windows, ProgramKind kind, int which);

// The start-address writes that show the buffer just filled, in the order the
// display controller must receive them, for the toggle value before the flip.
std::array<RegisterWrite, 4> FrameStartWrites(int flipToggle, ProgramKind kind);

void FlipBuffers(Gp2xDisplay& display, const uint16_t* frame, bool waitVsync);

// Makes sure stores have left the core's write buffer before the display is
// pointed at them.
void DrainWriteBuffer();

// The level of sync line bit 4 that WaitVsync waits for, given the select
// register: bit 0 set means 0, clear means 1.
int SyncLevelWanted(uint16_t selectRegister);

// Busy-waits until bit 4 of the readings equals the wanted level; returns
// the number of readings taken (1 when the line was already there).
template <typename ReadSyncRegister>
int WaitForSyncLevel(uint16_t selectRegister, ReadSyncRegister readSyncRegister) {
  const int wanted = SyncLevelWanted(selectRegister);
  int readings = 1;
  while (((readSyncRegister() >> 4) & 1) != wanted) ++readings;
  return readings;
}

void WaitVsync(const Gp2xWindows& windows);

uint32_t ReadTicks(const Gp2xWindows& windows);
uint32_t TicksElapsed(const Gp2xWindows& windows, uint32_t start);

// Busy-waits on counter readings until at least `units` have passed; returns
// the units reached.
template <typename ReadCounter>
uint32_t WaitUnits(uint32_t units, ReadCounter readCounter) {
  const uint32_t start = readCounter();
  uint32_t reached;
  do {
    reached = TicksBetween(start, readCounter());
  } while (reached < units);
  return reached;
}

uint32_t WaitTicks(const Gp2xWindows& windows, uint32_t units);

// 1 when input line `bit` reads 0 (pressed), else 0.
int ButtonDown(const Gp2xWindows& windows, int bit);

void ClearFrame(uint16_t* frame);
void CopyFrame(uint16_t* destination, const uint16_t* source);

}  // namespace gp2x
