/*
 * Tests the headless button script parser. Script text becomes ButtonSteps, each a count and a set
 * of held input lines, and every bad line is reported with its number. ButtonScriptReader reads
 * from a stream only as steps are asked for. ParseButtonScript fills both steps and errors and
 * returns false on any error. The last tests feed it files that are no script and check that the
 * messages stay few and printable.
 */
#include "platform/backends/headless/button_script.h"

#include <gtest/gtest.h>

#include <istream>
#include <memory>
#include <streambuf>
#include <string>

#include "platform/input.h"

namespace headless {
namespace {

struct GoodScript {
  const char* text;
  std::vector<ButtonStep> steps;
};

// The sizes are asserted first so the loop never indexes past the shorter vector. A failed ASSERT
// leaves only this helper; the calling test goes on.
void ExpectSteps(const std::vector<ButtonStep>& expected, const std::vector<ButtonStep>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].count, actual[i].count) << "step " << i;
    EXPECT_EQ(expected[i].bits, actual[i].bits) << "step " << i;
  }
}

TEST(ButtonScriptTest, ParsesGoodScripts) {
  // Blank and comment-only text gives no steps, and a count alone holds nothing. Names match
  // whatever their case, CR LF endings and tabs are accepted, and the count reaches 4294967295,
  // the uint32 maximum. A '#' starts a comment even right against a name. A byte-order mark at the
  // very top is skipped.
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
      {"\xEF\xBB\xBF"
       "3 A\n2\n",
       {{3, {kButtonA}}, {2, {}}}},  // a byte-order mark at the top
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
  // Unknown names give -1, including a prefix of a real name and the empty string.
  EXPECT_EQ(-1, ButtonBitByName("VOL"));
  EXPECT_EQ(-1, ButtonBitByName(""));
}

// Parsing goes on past each error, so all seven bad lines are reported. Blank and comment lines
// count toward the numbering but are not errors.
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

// A script the size of no file: one "1 A" line after another without end.
class EndlessScript : public std::streambuf {
 public:
  size_t served = 0;

 protected:
  // Each refill points the get area at the same four bytes again, so the stream never reaches end
  // of file. served adds up every byte handed out.
  int_type underflow() override {
    // sizeof line is 5; subtracting one leaves out the string's closing NUL.
    served += sizeof line - 1;
    setg(line, line, line + sizeof line - 1);
    return traits_type::to_int_type(line[0]);
  }

 private:
  char line[5] = "1 A\n";
};

TEST(ButtonScriptTest, AScriptIsReadAsItIsUsedNotWhole) {
  auto endless = std::make_unique<EndlessScript>();
  EndlessScript* source = endless.get();
  auto stream = std::make_unique<std::istream>(source);
  ButtonScriptReader reader(std::move(stream));
  ButtonStep step;
  // 100000 steps of four bytes each make 400000 bytes, and the bound allows 65536 more for
  // read-ahead. A reader that tried to read the stream whole would never get past the first Next.
  for (int i = 0; i < 100000; ++i) {
    ASSERT_TRUE(reader.Next(&step));
    ASSERT_EQ(1u, step.count);
  }
  EXPECT_LE(source->served, 400000u + 65536u);  // what was used, and a buffer's worth
  EXPECT_TRUE(reader.Errors().empty());
}

// Whatever the file holds, what is said about it is a few lines of plain
// text: no raw bytes reach the terminal.
TEST(ButtonScriptTest, AFileThatIsNoScriptGetsAFewPlainMessages) {
  std::string binary;
  uint32_t seed = 12345;
  // 1 << 20 bytes from a linear congruential generator with a fixed seed, so every run feeds the
  // parser the same bytes.
  for (int i = 0; i < 1 << 20; ++i) {
    seed = seed * 1103515245u + 12345u;
    binary += static_cast<char>(1 + (seed >> 16) % 255);  // no NUL: every line is tried
  }
  std::string withNul = "5 A\n" + std::string(3, '\0') + "\n6 B\n";
  // 5002 characters come before the first newline, past the 1024 limit the message names.
  const std::string longLine = "1" + std::string(5000, ' ') + "A\n2 B\n";
  const std::string misplacedMark =
      "1 A\n\xEF\xBB\xBF"
      "2 B\n";
  const struct {
    const char* what;
    std::string text;
    std::vector<int> lines;  // the lines named; empty: just a few
    const char* mentions;
  } cases[] = {
      {"random bytes", binary, {}, "this is not a text file"},
      {"a control character, then a long line",
       "1 A\n2 B\x1b" + std::string(1 << 20, 'x'),
       {2},
       "the control character '\\x1B'"},
      {"a NUL byte", withNul, {2}, "NUL"},
      {"a line too long", longLine, {1}, "longer than 1024"},
      {"a byte-order mark below the top", misplacedMark, {2}, "'\\xEF\\xBB\\xBF2'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ButtonStep> steps;
    std::vector<ScriptError> errors;
    EXPECT_FALSE(ParseButtonScript(c.text, &steps, &errors));
    ASSERT_FALSE(errors.empty());
    // However many lines are bad, the message count may exceed kMaxErrors by one at most.
    EXPECT_LE(errors.size(), ButtonScriptReader::kMaxErrors + 1);
    if (!c.lines.empty()) {
      std::vector<int> lines;
      for (const ScriptError& error : errors) lines.push_back(error.line);
      EXPECT_EQ(c.lines, lines);
    }
    std::string all;
    for (const ScriptError& error : errors) all += error.message + "\n";
    EXPECT_NE(std::string::npos, all.find(c.mentions)) << all;
    // Every byte must be printable ASCII or a newline, which is why the expected mentions show raw
    // bytes as escapes such as '\x1B'.
    for (char ch : all) {
      const unsigned char byte = static_cast<unsigned char>(ch);
      EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << static_cast<int>(byte);
    }
  }
}

}  // namespace
}  // namespace headless
