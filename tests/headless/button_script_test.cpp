#include "platform/backends/headless/button_script.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace headless {
namespace {

struct GoodScript {
  const char* text;
  std::vector<ButtonStep> steps;
};

void ExpectSteps(const std::vector<ButtonStep>& expected, const std::vector<ButtonStep>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].count, actual[i].count) << "step " << i;
    EXPECT_EQ(expected[i].bits, actual[i].bits) << "step " << i;
  }
}

TEST(ButtonScriptTest, ParsesGoodScripts) {
  const GoodScript cases[] = {
      {"", {}},
      {"# only a comment\n\n   \n", {}},
      {"10 A\n", {{10, {kButtonA}}}},
      {"3\n", {{3, {}}}},
      {"0 START\n", {{0, {kButtonStart}}}},
      {"2 UP LEFT   A # turn and fire\n", {{2, {kStickUp, kStickLeft, kButtonA}}}},
      {"5 start select\r\n7\tx\r\n", {{5, {kButtonStart, kButtonSelect}}, {7, {kButtonX}}}},
      {"4294967295 B", {{4294967295u, {kButtonB}}}},
      {"1 #A\n", {{1, {}}}},
  };
  for (const GoodScript& good : cases) {
    SCOPED_TRACE(good.text);
    std::vector<ButtonStep> steps;
    std::vector<ScriptError> errors;
    EXPECT_TRUE(ParseButtonScript(good.text, &steps, &errors));
    EXPECT_TRUE(errors.empty());
    ExpectSteps(good.steps, steps);
  }
}

TEST(ButtonScriptTest, EveryButtonNameMapsToItsInputLine) {
  const std::pair<const char*, int> names[] = {
      {"UP", kStickUp},
      {"DOWN", kStickDown},
      {"LEFT", kStickLeft},
      {"RIGHT", kStickRight},
      {"UPLEFT", kStickUpLeft},
      {"UPRIGHT", kStickUpRight},
      {"DOWNLEFT", kStickDownLeft},
      {"DOWNRIGHT", kStickDownRight},
      {"A", kButtonA},
      {"B", kButtonB},
      {"X", kButtonX},
      {"Y", kButtonY},
      {"L", kButtonL},
      {"R", kButtonR},
      {"START", kButtonStart},
      {"SELECT", kButtonSelect},
      {"VOLUP", kButtonVolUp},
      {"VOLDOWN", kButtonVolDown},
  };
  for (const auto& [name, bit] : names) EXPECT_EQ(bit, ButtonBitByName(name)) << name;
  EXPECT_EQ(-1, ButtonBitByName("VOL"));
  EXPECT_EQ(-1, ButtonBitByName(""));
}

TEST(ButtonScriptTest, ReportsEveryBadLineWithItsNumber) {
  const char* text =
      "5 A\n"           // 1 good
      "A 5\n"           // 2 button before the count
      "-1 B\n"          // 3 negative
      "\n"              // 4 blank
      "3.5 X\n"         // 5 fraction
      "2 JUMP\n"        // 6 unknown button
      "4294967296 A\n"  // 7 too large
      "0x10\n"          // 8 hex
      "1 A,B\n"         // 9 no commas between buttons
      "# 9 FOO\n"       // 10 comment
      "8 DOWN\n";       // 11 good
  std::vector<ButtonStep> steps;
  std::vector<ScriptError> errors;
  EXPECT_FALSE(ParseButtonScript(text, &steps, &errors));
  std::vector<int> lines;
  for (const ScriptError& error : errors) lines.push_back(error.line);
  EXPECT_EQ((std::vector<int>{2, 3, 5, 6, 7, 8, 9}), lines);
  ASSERT_EQ(7u, errors.size());
  EXPECT_NE(std::string::npos, errors[3].message.find("JUMP"));
  EXPECT_NE(std::string::npos, errors[0].message.find("count"));
}

}  // namespace
}  // namespace headless
