/*
 * Checks how CInput::Poll turns the headless backend's button lines into one flag per line plus a
 * single released value. Each flag follows its line on every poll. The released value names one
 * button let go since the previous poll and is cleared by the poll after that. Each test starts
 * with nothing held and no release pending.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include "platform/backends/headless/headless.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input = CInput::Instance();
    headless::ReleaseAllButtons();
    // Two polls are needed: the first may report the release of a button held by the previous
    // test, and the second clears that report.
    input->Poll();
    input->Poll();
  }
  void TearDown() override { headless::ReleaseAllButtons(); }

  CInput* input = nullptr;
};

// Ties a line's bit to the CInput member it should set, so one table drives the per-line checks.
struct Line {
  int bit;
  uint8_t CInput::*flag;
  const char* name;
};

const Line kLines[] = {
    {kStickUp, &CInput::up, "up"},
    {kStickUpLeft, &CInput::upLeft, "up-left"},
    {kStickLeft, &CInput::left, "left"},
    {kStickDownLeft, &CInput::downLeft, "down-left"},
    {kStickDown, &CInput::down, "down"},
    {kStickDownRight, &CInput::downRight, "down-right"},
    {kStickRight, &CInput::right, "right"},
    {kStickUpRight, &CInput::upRight, "up-right"},
    {kButtonStart, &CInput::start, "START"},
    {kButtonSelect, &CInput::select, "SELECT"},
    {kButtonVolDown, &CInput::volumeDown, "VOL DOWN"},
    {kButtonVolUp, &CInput::volumeUp, "VOL UP"},
    {kButtonX, &CInput::buttonX, "X"},
    {kButtonY, &CInput::buttonY, "Y"},
    {kButtonA, &CInput::buttonA, "A"},
    {kButtonB, &CInput::buttonB, "B"},
    {kButtonL, &CInput::shoulderL, "L"},
    {kButtonR, &CInput::shoulderR, "R"},
};

TEST_F(InputTest, EachLineSetsOnlyItsOwnFlag) {
  for (const Line& held : kLines) {
    headless::SetButton(held.bit, true);
    input->Poll();
    for (const Line& line : kLines) {
      EXPECT_EQ(input->*line.flag, line.bit == held.bit ? 1 : 0)
          << line.name << " while " << held.name << " is held";
    }
    headless::SetButton(held.bit, false);
    input->Poll();
    EXPECT_EQ(input->*held.flag, 0) << held.name;
    // Only buttons report their release; stick contacts never do.
    const bool stick = held.bit >= kStickUp;
    EXPECT_EQ(input->released, stick ? 0 : held.bit) << held.name;
  }
}

TEST_F(InputTest, ReleaseIsReportedOnExactlyOnePoll) {
  headless::SetButton(kButtonStart, true);
  input->Poll();
  EXPECT_EQ(input->released, 0);
  input->Poll();  // still held: no change, no event
  EXPECT_EQ(input->start, 1);
  EXPECT_EQ(input->released, 0);
  headless::SetButton(kButtonStart, false);
  input->Poll();
  EXPECT_EQ(input->released, kButtonStart);
  input->Poll();
  EXPECT_EQ(input->released, 0);

  // Pressed and let go between two polls: never seen.
  headless::SetButton(kButtonA, true);
  // The press is never seen, because Poll reads only the state at the moment it runs.
  headless::SetButton(kButtonA, false);
  input->Poll();
  EXPECT_EQ(input->buttonA, 0);
  EXPECT_EQ(input->released, 0);
}

TEST_F(InputTest, OfSeveralReleasesTheLatestInPollOrderWins) {
  // Buttons listed in the order Poll is expected to check them. When several are let go together,
  // released must name the last of them, and the stick line let go at the same time must not
  // override it.
  const int order[] = {kButtonStart, kButtonSelect, kButtonVolDown, kButtonVolUp, kButtonX,
                       kButtonY,     kButtonA,      kButtonB,       kButtonL,     kButtonR};
  for (int last = 0; last < 10; ++last) {
    for (int i = 0; i <= last; ++i) headless::SetButton(order[i], true);
    headless::SetButton(kStickDown, true);
    input->Poll();
    headless::ReleaseAllButtons();
    input->Poll();
    EXPECT_EQ(input->released, order[last]) << "buttons 0.." << last << " let go together";
    input->Poll();
    EXPECT_EQ(input->released, 0);
  }

  // A and B let go in the same frame: B.
  headless::SetButton(kButtonB, true);
  // B was pressed after A but still wins, because polling order, not pressing order, decides.
  headless::SetButton(kButtonA, true);
  input->Poll();
  headless::ReleaseAllButtons();
  input->Poll();
  EXPECT_EQ(input->released, kButtonB);
}

}  // namespace
