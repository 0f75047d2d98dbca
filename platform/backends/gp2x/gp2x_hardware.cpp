// The console's hardware operations on the windows mapped from /dev/mem.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/backends/gp2x/gp2x_registers.h"
#include "platform/hardware.h"
#include "platform/program.h"

namespace {

constexpr const char* kLauncherDirectory = "/usr/gp2x";
constexpr const char* kLauncher = "/usr/gp2x/gp2xmenu";

// Each handle starts at its failure value, so CloseHardware releases only what OpenHardware
// obtained, and a second call releases nothing.
int memoryDevice = -1;
void* registerMapping = MAP_FAILED;
void* memoryMapping = MAP_FAILED;
// Shared by every call below; its windows stay null until OpenHardware has mapped both.
gp2x::Gp2xDisplay display = {{nullptr, nullptr, nullptr}, ProgramKind::Game, 0};

// Nothing can be shown or read without the windows, so the program ends here.
[[noreturn]] void FailToOpen(const char* what) {
  std::fprintf(stderr, "%s: cannot %s /dev/mem: %s\n", ThisProgram().name, what,
               std::strerror(errno));
  std::exit(1);
}

}  // namespace

void OpenHardware() {
  memoryDevice = open("/dev/mem", O_RDWR);
  if (memoryDevice < 0) FailToOpen("open");
  // MAP_SHARED lets register writes reach the device instead of a private copy.
  registerMapping = mmap(nullptr, gp2x::kRegisterWindowBytes, PROT_READ | PROT_WRITE, MAP_SHARED,
                         memoryDevice, static_cast<off_t>(gp2x::kRegisterPhysical));
  if (registerMapping == MAP_FAILED) FailToOpen("map the registers of");
  memoryMapping = mmap(nullptr, gp2x::kMemoryWindowBytes, PROT_READ | PROT_WRITE, MAP_SHARED,
                       memoryDevice, static_cast<off_t>(gp2x::kMemoryPhysical));
  if (memoryMapping == MAP_FAILED) FailToOpen("map the memory of");

  // Both register views alias one mapping: 16-bit for the control and input ports, 32-bit for the
  // counter.
  display.windows.regs16 = static_cast<volatile uint16_t*>(registerMapping);
  display.windows.regs32 = static_cast<volatile uint32_t*>(registerMapping);
  display.windows.memory = static_cast<uint8_t*>(memoryMapping);
  // The program kind decides which second frame buffer every flip uses.
  display.kind = ThisProgram().kind;
  display.flipToggle = 0;
  // Layer set-up writes through the register window, so it comes only after both mappings exist.
  gp2x::SetUpDisplay(display.windows);
}

void CloseHardware() {
  if (memoryMapping != MAP_FAILED) munmap(memoryMapping, gp2x::kMemoryWindowBytes);
  if (registerMapping != MAP_FAILED) munmap(registerMapping, gp2x::kRegisterWindowBytes);
  if (memoryDevice >= 0) close(memoryDevice);
  memoryMapping = MAP_FAILED;
  registerMapping = MAP_FAILED;
  memoryDevice = -1;
  display.windows = {nullptr, nullptr, nullptr};
}

void FlipBuffers(const uint16_t* frame, bool waitVsync) {
  gp2x::FlipBuffers(display, frame, waitVsync);
}

void WaitVsync() {
  gp2x::WaitVsync(display.windows);
}

uint32_t ReadTicks() {
  return gp2x::ReadTicks(display.windows);
}

uint32_t WaitTicks(uint32_t units) {
  return gp2x::WaitTicks(display.windows, units);
}

// The input ports are read live by ButtonDown; there is nothing to sample.
void LatchButtons() {}

int ButtonDown(int bit) {
  // Forwards to the register read; a negative bit or one past the register window gives 0.
  return gp2x::ButtonDown(display.windows, bit);
}

void ReturnToLauncher() {
  // The launcher's path is absolute, so it is still worth starting when the
  // directory change fails.
  const int changedDirectory = chdir(kLauncherDirectory);
  static_cast<void>(changedDirectory);
  // execl replaces the process and returns only when it fails, in which case this function just
  // returns to its caller.
  execl(kLauncher, kLauncher, static_cast<char*>(nullptr));
}

uint32_t WallClockSeconds() {
  // Seconds since the epoch, cut to 32 bits.
  return static_cast<uint32_t>(std::time(nullptr));
}

bool TakeCloseRequest() {
  // This backend has no window to close, so no close request ever arrives.
  return false;
}
