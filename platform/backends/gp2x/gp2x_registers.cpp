/*
 * Carries out the console's display, timer and input access as plain reads and writes through
 * windows the caller hands in. FlipBuffers joins the pieces: it copies the frame into the buffer
 * the toggle names, optionally waits for vertical sync, flips the toggle, then writes the start
 * address of the filled buffer in the order FrameStartWrites gives. Timer and sync waits busy-poll
 * registers through the header's templates.
 */
#include "platform/backends/gp2x/gp2x_registers.h"

#include <cstring>

#include "platform/frame_blocks.h"

namespace gp2x {
namespace {


// The start registers take physical addresses, so the window's base is added before splitting:
// buffer A gives 0x03100000, high half 0x0310, low half 0x0000.
uint16_t HighHalf(uint32_t offset) {
  return static_cast<uint16_t>((kMemoryPhysical + offset) >> 16);
}
uint16_t LowHalf(uint32_t offset) {
  return static_cast<uint16_t>(kMemoryPhysical + offset);
}

}  // namespace

uint16_t ReadRegister16(const Gp2xWindows& windows, uint32_t offset) {
  return windows.regs16[offset / 2];
}

void WriteRegister16(const Gp2xWindows& windows, uint32_t offset, uint16_t value) {
  windows.regs16[offset / 2] = value;
}

void SetUpDisplay(const Gp2xWindows& windows) {
  WriteRegister16(windows, kLayerSetUpRegister, kLayerSetUp);
  WriteRegister16(windows, kLineLengthRegister, kLineLengthBytes);
}

uint32_t FrameBufferOffset(ProgramKind kind, int which) {
  if (which == 0) return kFrameBufferA;
  return kind == ProgramKind::Editor ? kFrameBufferBEditor : kFrameBufferBGame;
}

uint16_t* FrameBuffer(const Gp2xWindows& windows, ProgramKind kind, int which) {
  return reinterpret_cast<uint16_t*>(windows.memory + FrameBufferOffset(kind, which));
}

std::array<RegisterWrite, 4> FrameStartWrites(int flipToggle, ProgramKind kind) {
  const uint32_t offset = FrameBufferOffset(kind, flipToggle);
  const uint16_t low = LowHalf(offset);
  const uint16_t high = HighHalf(offset);
  // Toggle 0 writes the First registers before the Second ones, toggle 1 the reverse; both pairs
  // get the same address.
  if (flipToggle == 0) {
    return {{{kStartLowFirst, low},
             {kStartLowSecond, low},
             {kStartHighFirst, high},
             {kStartHighSecond, high}}};
  }
  return {{{kStartLowSecond, low},
           {kStartLowFirst, low},
           {kStartHighSecond, high},
           {kStartHighFirst, high}}};
}

void FlipBuffers(Gp2xDisplay& display, const uint16_t* frame, bool waitVsync) {
  const int toggle = display.flipToggle;
  CopyFrame(FrameBuffer(display.windows, display.kind, toggle), frame);
  // The editor makes sure the tail of the copy has reached memory before the
  // display is switched to it.
  if (display.kind == ProgramKind::Editor) DrainWriteBuffer();
  // The display is repointed only after the copy and the optional wait.
  if (waitVsync) WaitVsync(display.windows);
  // The writes below use the toggle from before this flip, so consecutive frames alternate between
  // buffers A and B.
  display.flipToggle = toggle == 0 ? 1 : 0;
  for (const RegisterWrite& write : FrameStartWrites(toggle, display.kind)) {
    WriteRegister16(display.windows, write.offset, write.value);
  }
}

void DrainWriteBuffer() {
#if defined(__arm__)
  // CP15 c7, c10, 4 drains the write buffer; the memory clobber also stops the compiler from
  // moving stores across it.
  __asm__ __volatile__("mcr p15, 0, %0, c7, c10, 4" : : "r"(0) : "memory");
#else
  // Nothing to drain off the console; keep the compiler from moving stores.
  __asm__ __volatile__("" : : : "memory");
#endif
}

int SyncLevelWanted(uint16_t selectRegister) {
  return (selectRegister & 1) ? 0 : 1;
}

void WaitVsync(const Gp2xWindows& windows) {
  WaitForSyncLevel(ReadRegister16(windows, kSyncSelectRegister),
                   [&windows] { return ReadRegister16(windows, kSyncLineRegister); });
}

uint32_t ReadTicks(const Gp2xWindows& windows) {
  return windows.regs32[kCounterRegister / 4];
}

uint32_t TicksElapsed(const Gp2xWindows& windows, uint32_t start) {
  return TicksBetween(start, ReadTicks(windows));
}

uint32_t WaitTicks(const Gp2xWindows& windows, uint32_t units) {
  return WaitUnits(units, [&windows] { return ReadTicks(windows); });
}

int ButtonDown(const Gp2xWindows& windows, int bit) {
  if (bit < 0) return 0;
  // Sixteen lines per 16-bit port: bit 18 reads the port at kButtonRegisters + 2, at bit 2.
  const uint32_t offset = kButtonRegisters + 2 * static_cast<uint32_t>(bit / 16);
  // Lines past the register window read as not pressed instead of reading outside the mapping.
  if (offset >= kRegisterWindowBytes) return 0;
  return (ReadRegister16(windows, offset) >> (bit % 16)) & 1 ? 0 : 1;
}

void ClearFrame(uint16_t* frame) { ClearFrameBlocks(frame); }

void CopyFrame(uint16_t* destination, const uint16_t* source) { CopyFrameBlocks(destination, source); }

}  // namespace gp2x
