/*
 * Checks the GP2X register layer against plain memory. A fixture hands each function a Gp2xWindows
 * whose 16-bit and 32-bit register views share one vector and whose memory window is a second
 * vector. Each test can then preset registers, make the call and read back what was written. The
 * pure helpers TicksElapsed, WaitUnits and WaitForSyncLevel get their readings from lambdas
 * instead, so a test can count how many readings a wait used. The flip test runs once per
 * ProgramKind, because the second buffer's address and high register value differ between game and
 * editor.
 */
#include "platform/backends/gp2x/gp2x_registers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/input.h"

namespace {

using gp2x::Gp2xDisplay;
using gp2x::Gp2xWindows;

constexpr int kFramePixels = 320 * 240;

// Plain memory standing in for the two windows of /dev/mem.
class Gp2xRegisters : public ::testing::Test {
 protected:
  // The register vector is sized in 32-bit words, so both views cover kRegisterWindowBytes. regs16
  // and regs32 point at the same storage, so a 16-bit write at a byte offset is what a 32-bit read
  // of that word sees.
  Gp2xRegisters()
      : registers(gp2x::kRegisterWindowBytes / 4, 0), memory(gp2x::kMemoryWindowBytes, 0) {
    windows.regs16 = reinterpret_cast<volatile uint16_t*>(registers.data());
    windows.regs32 = registers.data();
    windows.memory = memory.data();
  }

  // Offsets are byte offsets, as in the hardware window: they are halved to index a 16-bit
  // register and quartered for the 32-bit counter.
  uint16_t Register(uint32_t offset) const { return windows.regs16[offset / 2]; }
  void SetRegister(uint32_t offset, uint16_t value) { windows.regs16[offset / 2] = value; }
  void SetCounter(uint32_t counts) { windows.regs32[gp2x::kCounterRegister / 4] = counts; }

  // Whether the frame at a memory window offset equals `frame`.
  bool Holds(uint32_t offset, const std::vector<uint16_t>& frame) const {
    // Compares only frame.size() pixels from the byte offset on, so the caller must keep the
    // offset plus one frame inside the memory window.
    const auto* pixels = reinterpret_cast<const uint16_t*>(memory.data() + offset);
    return std::equal(frame.begin(), frame.end(), pixels);
  }

  static std::vector<uint16_t> Pattern(uint16_t seed) {
    std::vector<uint16_t> frame(kFramePixels);
    // Pixels step by 7 from the seed and wrap modulo 65536, so patterns with different seeds
    // differ at every pixel.
    for (int i = 0; i < kFramePixels; ++i) frame[i] = static_cast<uint16_t>(seed + i * 7);
    return frame;
  }

  std::vector<uint32_t> registers;
  std::vector<uint8_t> memory;
  Gp2xWindows windows{};
};

TEST_F(Gp2xRegisters, DisplaySetUpWritesLayerAndLineLengthButNoStartAddress) {
  gp2x::SetUpDisplay(windows);
  // 640 is 320 pixels of two bytes each. The loop then checks that the four frame start registers
  // stay 0.
  EXPECT_EQ(Register(0x28DA), 0x04AB);
  EXPECT_EQ(Register(0x290C), 640);
  for (uint32_t offset = 0x290E; offset <= 0x2914; offset += 2) EXPECT_EQ(Register(offset), 0);
}

struct TickCase {
  uint32_t start;
  uint32_t now;
  uint32_t units;
};

// Within one turn of the counter the difference rounds to the nearest unit from 369 counts on. For
// example, 737 + 368 = 1105 counts give 1 and 737 + 369 give 2. Across the wrap the difference is
// taken modulo 2^32, and the expected values there are whole units only: 2000 counts give 2, not
// 3.
TEST_F(Gp2xRegisters, TicksElapsedRoundsForwardAndTakesWholeUnitsAcrossAWrap) {
  const TickCase cases[] = {
      {5000, 5000, 0},                      // the counter has not moved
      {5000, 5000 + 368, 0},                // rounds down below half a unit
      {5000, 5000 + 369, 1},                // rounds up from half a unit
      {5000, 5000 + 737 + 368, 1},          //
      {5000, 5000 + 737 + 369, 2},          //
      {0xFFFFFFFFu - 999u, 1000, 2},        // 1000 counts either side of the wrap: 2000 / 736
      {0xFFFFFFFFu - 367u, 0, 0},           // 368 counts across the wrap: no whole unit yet
      {0x80000000u, 0x7FFFFFFFu, 5835553},  // almost a full turn: 0x3FFFFFFF / 184
  };
  for (const TickCase& c : cases) {
    SetCounter(c.now);
    EXPECT_EQ(gp2x::TicksElapsed(windows, c.start), c.units)
        << "start " << c.start << " now " << c.now;
  }
}

TEST(Gp2xWait, WaitUnitsKeepsReadingUntilEnoughUnitsPassed) {
  // Readings after the start: 2 units, 2 again, then a jump past the target.
  const uint32_t readings[] = {100, 100 + 2 * 737, 100 + 2 * 737, 100 + 5 * 737 + 400};
  int next = 0;
  // The first lambda call supplies the start reading, so the result counts rounded units since
  // then. next ending at 4 shows the wait stopped at the first reading that met the target of 4
  // instead of reading once more.
  const uint32_t reached = gp2x::WaitUnits(4, [&] { return readings[next++]; });
  EXPECT_EQ(reached, 6u);  // 5 units and 400 counts round to 6
  EXPECT_EQ(next, 4);

  // Nothing to wait for: a start reading and one check, even on a still counter.
  const uint32_t still[] = {100, 100};
  next = 0;
  EXPECT_EQ(gp2x::WaitUnits(0, [&] { return still[next++]; }), 0u);
  EXPECT_EQ(next, 2);
}

struct SyncCase {
  uint16_t select;
  std::vector<uint16_t> syncReadings;
  int readingsTaken;
};

// The result is the number of readings up to and including the first one at the wanted level. With
// select 0x0001, both 0x0010 and 0xFFFF have bit 4 set, so 0xFFEF is the third and last. Reading
// past the list fails the test and returns 0 instead of running off the vector.
TEST(Gp2xWait, VsyncWaitsForTheLevelTheSelectBitAsksFor) {
  const SyncCase cases[] = {
      // Bit 0 of the select register set: wait for bit 4 to read 0.
      {0x0001, {0x0010, 0xFFFF, 0xFFEF}, 3},
      {0xFFFF, {0x0000}, 1},
      // Bit 0 clear: wait for bit 4 to read 1; other bits do not count.
      {0x0000, {0xFFEF, 0x0000, 0x0010}, 3},
      {0xFFFE, {0x0010}, 1},
  };
  for (const SyncCase& c : cases) {
    size_t next = 0;
    const int taken = gp2x::WaitForSyncLevel(c.select, [&] {
      EXPECT_LT(next, c.syncReadings.size()) << "waited past the wanted level";
      return next < c.syncReadings.size() ? c.syncReadings[next++] : uint16_t{0};
    });
    EXPECT_EQ(taken, c.readingsTaken) << "select " << c.select;
  }
}

// Nothing changes these registers during the call, so a wait that looked at other offsets or the
// other level would never return and would show as a hung test. Each pair puts bit 4 of 0x1182 at
// the level that bit 0 of 0x2804 asks for.
TEST_F(Gp2xRegisters, VsyncReturnsAtOnceWhenTheLineIsAlreadyAtTheWantedLevel) {
  SetRegister(0x2804, 0x0001);
  SetRegister(0x1182, 0xFFEF);
  gp2x::WaitVsync(windows);
  SetRegister(0x2804, 0x0000);
  SetRegister(0x1182, 0x0010);
  gp2x::WaitVsync(windows);
}

TEST_F(Gp2xRegisters, ButtonDownReadsTheActiveLowLineOfEachPort) {
  struct Line {
    int bit;
    uint32_t offset;
    int registerBit;
  };
  const Line lines[] = {
      {kButtonStart, 0x1184, 8},    {kButtonSelect, 0x1184, 9},  {kButtonL, 0x1184, 10},
      {kButtonR, 0x1184, 11},       {kButtonA, 0x1184, 12},      {kButtonB, 0x1184, 13},
      {kButtonX, 0x1184, 14},       {kButtonY, 0x1184, 15},      {kButtonVolDown, 0x1186, 6},
      {kButtonVolUp, 0x1186, 7},    {kStickUp, 0x1198, 0},       {kStickUpLeft, 0x1198, 1},
      {kStickLeft, 0x1198, 2},      {kStickDownLeft, 0x1198, 3}, {kStickDown, 0x1198, 4},
      {kStickDownRight, 0x1198, 5}, {kStickRight, 0x1198, 6},    {kStickUpRight, 0x1198, 7},
  };
  for (const Line& pressed : lines) {
    // All eleven 16-bit registers from 0x1184 to 0x1198 first read 0xFFFF, which releases every
    // active-low line. Then only the pressed bit is cleared, so any other line reading 1 means a
    // wrong offset or bit.
    for (uint32_t offset = 0x1184; offset <= 0x1198; offset += 2) SetRegister(offset, 0xFFFF);
    SetRegister(pressed.offset, static_cast<uint16_t>(~(1u << pressed.registerBit)));
    for (const Line& line : lines) {
      EXPECT_EQ(gp2x::ButtonDown(windows, line.bit), line.bit == pressed.bit ? 1 : 0)
          << "line " << line.bit << " with " << pressed.bit << " pressed";
    }
  }
}

class Gp2xFlip : public Gp2xRegisters, public ::testing::WithParamInterface<ProgramKind> {};

TEST_P(Gp2xFlip, FlipsAlternateBuffersAndPointBothRegisterPairsAtTheCopy) {
  const ProgramKind kind = GetParam();
  const uint32_t offsetA = 0x1100000;
  // The editor's second buffer sits 0x10000 bytes further on than the game's, and its high
  // register value is 0x0319 instead of 0x0318.
  const uint32_t offsetB = kind == ProgramKind::Editor ? 0x1190000 : 0x1180000;
  const uint16_t highB = kind == ProgramKind::Editor ? 0x0319 : 0x0318;
  Gp2xDisplay display{windows, kind, 0};
  const std::vector<uint16_t> frames[] = {Pattern(1), Pattern(2), Pattern(3)};
  const std::vector<uint16_t> blank(kFramePixels, 0);

  // The display must not be switched before the copy is complete, and the
  // low halves go first.
  const auto toA = gp2x::FrameStartWrites(0, kind);
  const auto toB = gp2x::FrameStartWrites(1, kind);
  const gp2x::RegisterWrite expectedToA[] = {
      {0x290E, 0}, {0x2912, 0}, {0x2910, 0x0310}, {0x2914, 0x0310}};
  const gp2x::RegisterWrite expectedToB[] = {
      {0x2912, 0}, {0x290E, 0}, {0x2914, highB}, {0x2910, highB}};
  // Both sequences write the same four registers in different orders. Toward A the pair 0x290E and
  // 0x2912 comes first; toward B it is 0x2912 then 0x290E. Each pair is followed by the matching
  // high writes.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(toA[i].offset, expectedToA[i].offset);
    EXPECT_EQ(toA[i].value, expectedToA[i].value);
    EXPECT_EQ(toB[i].offset, expectedToB[i].offset);
    EXPECT_EQ(toB[i].value, expectedToB[i].value);
  }

  auto expectShown = [&](uint16_t high) {
    EXPECT_EQ(Register(0x290E), 0);
    EXPECT_EQ(Register(0x2910), high);
    EXPECT_EQ(Register(0x2912), 0);
    EXPECT_EQ(Register(0x2914), high);
  };

  // The first flip copies into buffer A, shows it and sets the toggle to 1, while B stays blank.
  gp2x::FlipBuffers(display, frames[0].data(), false);
  EXPECT_TRUE(Holds(offsetA, frames[0]));
  EXPECT_TRUE(Holds(offsetB, blank));
  expectShown(0x0310);
  EXPECT_EQ(display.flipToggle, 1);

  // The second flip waits for vertical sync; the line is already there.
  SetRegister(0x2804, 0x0001);
  SetRegister(0x1182, 0x0000);
  // Passing true makes the flip wait for vertical sync. Select bit 0 is set and 0x1182 is 0, so
  // bit 4 already reads 0 and the wait ends at its first reading.
  gp2x::FlipBuffers(display, frames[1].data(), true);
  EXPECT_TRUE(Holds(offsetA, frames[0]));
  EXPECT_TRUE(Holds(offsetB, frames[1]));
  expectShown(highB);
  EXPECT_EQ(display.flipToggle, 0);

  // The third flip goes back to A and overwrites frames[0] with frames[2], while B keeps
  // frames[1].
  gp2x::FlipBuffers(display, frames[2].data(), false);
  EXPECT_TRUE(Holds(offsetA, frames[2]));
  EXPECT_TRUE(Holds(offsetB, frames[1]));
  expectShown(0x0310);

  // Nothing outside the two buffers was touched.
  const uint32_t bytes = gp2x::kFrameBytes;
  // Checks the byte before A and the first byte past each buffer. These stay 0 only if each copy
  // writes exactly kFrameBytes in place.
  EXPECT_EQ(memory[offsetA - 1], 0);
  EXPECT_EQ(memory[offsetB + bytes], 0);
  EXPECT_EQ(memory[offsetA + bytes], 0);
}

// The name generator gives the two instances Game and Editor suffixes.
INSTANTIATE_TEST_SUITE_P(GameAndEditor, Gp2xFlip,
                         ::testing::Values(ProgramKind::Game, ProgramKind::Editor),
                         [](const ::testing::TestParamInfo<ProgramKind>& info) {
                           return info.param == ProgramKind::Game ? "Game" : "Editor";
                         });

TEST(Gp2xFrames, ClearAndCopyCoverExactlyOneFrame) {
  // Sixteen spare pixels of 0xABCD past the frame show whether the clear or the copy ran past
  // kFramePixels.
  std::vector<uint16_t> target(kFramePixels + 16, 0xABCD);
  gp2x::ClearFrame(target.data());
  for (int i = 0; i < kFramePixels; ++i) ASSERT_EQ(target[i], 0) << "pixel " << i;
  EXPECT_EQ(target[kFramePixels], 0xABCD);

  std::vector<uint16_t> source(kFramePixels + 16);
  // The source is longer than one frame too, so a copy that ran past the end would write its own
  // values there instead of leaving 0xABCD.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint16_t>(i * 3 + 1);
  gp2x::CopyFrame(target.data(), source.data());
  EXPECT_TRUE(std::equal(source.begin(), source.begin() + kFramePixels, target.begin()));
  EXPECT_EQ(target[kFramePixels], 0xABCD);
}

}  // namespace

// Names the program kind in test output.
void PrintTo(ProgramKind kind, std::ostream* out) {
  *out << (kind == ProgramKind::Game ? "game" : "editor");
}
