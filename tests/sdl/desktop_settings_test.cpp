// The desktop's own settings file: what it keeps, and a file it did not write.
#include "platform/backends/sdl/desktop_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input.h"

namespace {

using desktop::DesktopSettings;

// Sets every kind of value away from the defaults, including a rebound key and a line left with no
// keys, so that the round trip through the text has to carry each of them.
TEST(DesktopSettings, WhatIsWrittenIsReadBackTheSame) {
  DesktopSettings settings;
  settings.scale = 4;
  settings.fullScreen = true;
  settings.vsync = false;
  settings.keys.BindKey("k", kButtonA);
  settings.keys.BindKey("Space", kButtonB);  // taken from A
  settings.keys.ClearLine(kButtonVolUp);
  settings.keys.BindPadButton(controls::PadButton::kBottom, kButtonStart);
  const std::string text = desktop::WriteDesktopSettings(settings);
  DesktopSettings read;
  std::string error;
  ASSERT_TRUE(desktop::ReadDesktopSettings(text, &read, &error)) << error << "\n" << text;
  EXPECT_EQ(read, settings);
  EXPECT_TRUE(read.keys.KeysOf(kButtonVolUp).empty());
  EXPECT_EQ(read.keys.LineOfKey({"Space", "", false}), kButtonB);
  // "k" was bound by its symbol, so a key whose symbol is "k" finds A even under another first
  // name, while Space is found by its first name alone.
  EXPECT_EQ(read.keys.LineOfKey({"KeyK", "k", false}), kButtonA);
  // The defaults too, and a file of the defaults reads as the defaults.
  ASSERT_TRUE(desktop::ReadDesktopSettings(desktop::WriteDesktopSettings(DesktopSettings()), &read,
                                           &error));
  EXPECT_EQ(read, DesktopSettings());
}

TEST(DesktopSettings, ADamagedOrUnknownFileGivesTheDefaultsAndSaysWhy) {
  const std::string good = desktop::WriteDesktopSettings(DesktopSettings());
  const struct {
    std::string text;
    const char* why;
  } cases[] = {
      {"", "empty"},
      {"# only a comment\n", "empty"},
      {"zentravok-desktop 2\nscale 3\n", "does not start with"},
      {"scale 3\n", "does not start with"},
      {std::string("zentravok-desktop 1\nsc\0le 3\n", 26), "not text"},
      {"zentravok-desktop 1\nscale 17\n", "no scale"},
      {"zentravok-desktop 1\nscale -1\n", "no scale"},
      {"zentravok-desktop 1\nscale 3x\n", "no scale"},
      {"zentravok-desktop 1\nfull-screen maybe\n", "neither on nor off"},
      {"zentravok-desktop 1\nvsync\n", "no setting"},
      {"zentravok-desktop 1\nturbo keys Space\n", "no setting"},
      {"zentravok-desktop 1\na buttons Space\n", "no setting"},
      {"zentravok-desktop 1\na keys Arrow-Up\n", "no key"},
      {"zentravok-desktop 1\na keys Escape\n", "no key"},  // the window's own
      {"zentravok-desktop 1\na keys A\n", "no key"},       // symbols are unshifted
      {"zentravok-desktop 1\na pad middle\n", "no pad button"},
      {good + "volume 3\n", "no setting"},
  };
  // Each read starts from settings that differ from the defaults, so a failed read is only counted
  // right if it puts back every default.
  for (const auto& c : cases) {
    DesktopSettings read;
    read.scale = 9;
    read.keys.ClearLine(kButtonA);
    std::string error;
    EXPECT_FALSE(desktop::ReadDesktopSettings(c.text, &read, &error)) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
    // The reason must fit on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(read, DesktopSettings()) << c.text;
  }
}

// Comments, blank lines and an indented comment may come before or after the header line.
TEST(DesktopSettings, AButtonTheFileLeavesOutHasNothingAndCommentsAreSkipped) {
  DesktopSettings read;
  std::string error;
  ASSERT_TRUE(desktop::ReadDesktopSettings(
      "# mine\n\nzentravok-desktop 1\n  # keys\nstart keys Enter\nstart pad start\n", &read,
      &error))
      << error;
  EXPECT_EQ(read.keys.KeysOf(kButtonStart), (std::vector<std::string>{"Enter"}));
  EXPECT_TRUE(read.keys.KeysOf(kButtonA).empty());
  EXPECT_TRUE(read.keys.PadButtonsOf(kButtonA).empty());
  // A file with no scale line reads as scale 0, and vsync keeps its default of on.
  EXPECT_EQ(read.scale, 0);
  EXPECT_TRUE(read.vsync);
}

}  // namespace
