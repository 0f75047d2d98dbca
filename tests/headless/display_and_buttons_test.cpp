/*
 * Checks the headless console backend through the same calls the game makes. It covers FlipBuffers
 * with its two alternating buffers, ClearFrame and CopyFrame, and held lines set by SetButton and
 * read through LatchButtons, ButtonDown and CInput::Poll. It also covers an input source called on
 * each poll, and the launcher and close calls. The backend's counters carry over between tests in
 * one process, so tests read them before acting and release buttons when done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/backends/headless/headless.h"
#include "platform/hardware.h"
#include "platform/input.h"

namespace {

std::unique_ptr<uint16_t[]> FilledFrame(uint16_t value) {
  std::unique_ptr<uint16_t[]> frame(new uint16_t[kScreenPixels]);
  // value + i wraps at 65536, so neighbouring pixels always differ.
  for (int i = 0; i < kScreenPixels; ++i) frame[i] = uint16_t(value + i);
  return frame;
}

bool SameFrame(const uint16_t* a, const uint16_t* b) {
  return std::equal(a, a + kScreenPixels, b);
}

TEST(HeadlessDisplayTest, FlipsAlternateBetweenTheTwoBuffersStartingWithA) {
  // After n flips the next frame goes to buffer n mod 2: A on a fresh console.
  const uint32_t shownBefore = headless::FramesShown();
  // a is the buffer the next flip should use, and b is the other one.
  const int a = int(shownBefore % 2), b = 1 - a;
  auto first = FilledFrame(1), second = FilledFrame(2), third = FilledFrame(3);
  FlipBuffers(first.get(), false);
  EXPECT_EQ(a, headless::LastFrameBuffer());
  EXPECT_TRUE(SameFrame(first.get(), headless::LastFrame()));
  // Kept to show that the third flip reuses the same storage as the first.
  const uint16_t* bufferA = headless::LastFrame();
  FlipBuffers(second.get(), false);
  EXPECT_EQ(b, headless::LastFrameBuffer());
  EXPECT_TRUE(SameFrame(second.get(), headless::LastFrame()));
  FlipBuffers(third.get(), false);
  EXPECT_EQ(a, headless::LastFrameBuffer());
  EXPECT_EQ(bufferA, headless::LastFrame());
  EXPECT_TRUE(SameFrame(third.get(), headless::LastFrame()));
  EXPECT_EQ(shownBefore + 3, headless::FramesShown());
}

TEST(HeadlessDisplayTest, ClearAndCopyCoverTheWholeFrame) {
  auto source = FilledFrame(7), destination = FilledFrame(0);
  CopyFrame(destination.get(), source.get());
  EXPECT_TRUE(SameFrame(source.get(), destination.get()));
  ClearFrame(destination.get());
  auto zero = std::make_unique<uint16_t[]>(kScreenPixels);
  EXPECT_TRUE(SameFrame(zero.get(), destination.get()));
}

TEST(HeadlessButtonsTest, HeldLinesAreWhatTheTestSets) {
  EXPECT_EQ(0, ButtonDown(kButtonA));
  headless::SetButton(kButtonA, true);
  headless::SetButton(kStickUpRight, true);
  LatchButtons();
  EXPECT_EQ(1, ButtonDown(kButtonA));
  EXPECT_EQ(1, ButtonDown(kStickUpRight));
  EXPECT_EQ(0, ButtonDown(kButtonB));
  // Bits outside the line range read as not held, on both sides of the range.
  EXPECT_EQ(0, ButtonDown(-1));
  EXPECT_EQ(0, ButtonDown(100000));

  CInput* input = CInput::Instance();
  input->Poll();
  EXPECT_EQ(1, input->buttonA);
  EXPECT_EQ(1, input->upRight);
  // After the release, the next poll reports the line that was let go in released.
  headless::ReleaseAllButtons();
  input->Poll();
  EXPECT_EQ(0, input->buttonA);
  EXPECT_EQ(kButtonA, input->released);
}

// A player inside the program: asked once per poll, before the lines are
// read, so what it holds on a poll is what that poll sees.
TEST(HeadlessButtonsTest, AnInputSourceHoldsButtonsPollByPoll) {
  // Odd polls hold only LEFT and even polls only A, so each poll's result shows the source ran
  // before that poll read the lines.
  struct Source {
    int polls = 0;
    static void Poll(void* context) {
      Source* self = static_cast<Source*>(context);
      ++self->polls;
      headless::ReleaseAllButtons();
      headless::SetButton(self->polls % 2 == 1 ? kStickLeft : kButtonA, true);
    }
  } source;
  headless::SetInputSource(&Source::Poll, &source);
  CInput* input = CInput::Instance();
  input->Poll();
  EXPECT_EQ(1, source.polls);
  EXPECT_EQ(1, input->left);
  EXPECT_EQ(0, input->buttonA);
  input->Poll();
  EXPECT_EQ(2, source.polls);
  EXPECT_EQ(0, input->left);
  EXPECT_EQ(1, input->buttonA);
  // With the source removed, polls no longer call it. The release afterwards leaves nothing held
  // for later tests.
  headless::SetInputSource(nullptr, nullptr);
  input->Poll();
  EXPECT_EQ(2, source.polls);
  headless::ReleaseAllButtons();
}

TEST(HeadlessConsoleTest, WithoutARunTheLauncherReturnsAndNothingEnds) {
  // LauncherReturns is a running count, so the test compares against the value read first.
  const uint32_t before = headless::LauncherReturns();
  CloseHardware();
  ReturnToLauncher();
  EXPECT_EQ(before + 1, headless::LauncherReturns());
  EXPECT_FALSE(TakeCloseRequest());
  EXPECT_EQ(0u, WallClockSeconds());
}

}  // namespace
