/*
 * Turns a button script into steps. ButtonScriptReader pulls one line at a time straight from the
 * stream buffer: ReadLine deals with control bytes and overlong lines, and Next strips comments,
 * parses the count and the button names, and records each bad line through AddError before moving
 * on. Reading stops for good on a control byte, or once the error list reaches kMaxErrors and its
 * closing message is added. ParseButtonScript drives one reader over a whole string, and
 * PrintScriptErrors formats what that reader collected.
 */
#include "platform/backends/headless/button_script.h"

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <sstream>

#include "platform/input.h"

namespace headless {

namespace {

// ButtonBitByName searches these entries in order, and the first matching name wins.
struct NamedButton {
  const char* name;
  int bit;
};

constexpr NamedButton kButtonNames[] = {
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

// A count is plain decimal digits; signs, hex and fractions are mistakes.
bool ParseCount(const std::string& token, uint64_t* count) {
  // More than 10 digits is always above 4294967295, so this length check also keeps the uint64_t
  // sum far from overflow: ten nines is 9999999999.
  if (token.empty() || token.size() > 10) return false;
  uint64_t value = 0;
  for (char c : token) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  // A ten-digit count can still be too large: '4294967296' passes the length check but is refused
  // here.
  if (value > UINT32_MAX) return false;
  *count = value;
  return true;
}

// A token as a message may show it: printable ASCII as it is, any other byte
// as \xNN, and no more than the start of a long one.
std::string Quoted(const std::string& token) {
  // Only the first 24 bytes are shown, so a 30-byte token prints as 24 characters followed by
  // "'...".
  constexpr std::size_t kShown = 24;
  std::string shown = "'";
  for (std::size_t i = 0; i < token.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(token[i]);
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      char hex[8];
      // A tab becomes \x09, which is four characters and a terminator, well inside the 8-byte
      // buffer.
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    }
  }
  shown += token.size() > kShown ? "'..." : "'";
  return shown;
}

// Text holds printable characters, tabs, line ends and page breaks; bytes
// from 0x80 up may be UTF-8 in a comment.
bool IsTextByte(int c) {
  // A byte from 0x80 up passes because sbumpc returns it as a non-negative int. NUL, the other C0
  // controls and DEL fail. '\n' is not listed because ReadLine handles it before it makes this
  // test.
  return (c >= 0x20 && c != 0x7F) || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

// The copy is upper-cased byte by byte, so 'start', 'Start' and 'START' all match.
int ButtonBitByName(const std::string& name) {
  std::string upper;
  upper.reserve(name.size());
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const NamedButton& button : kButtonNames) {
    if (upper == button.name) return button.bit;
  }
  return -1;
}

ButtonScriptReader::ButtonScriptReader(std::unique_ptr<std::istream> in) : in(std::move(in)) {}

void ButtonScriptReader::AddError(const std::string& message) {
  // With kMaxErrors at 8, the ninth call adds the closing message in place of its own and sets
  // stopped. The list then holds at most nine entries, and Next's loop ends at its next test.
  if (errors.size() == kMaxErrors) {
    errors.push_back({lineNumber, "too many errors; the rest of the script is not read"});
    stopped = true;
    return;
  }
  errors.push_back({lineNumber, message});
}

// The bytes come through rdbuf and sbumpc rather than getline, so reading can halt at the first
// non-text byte and can cap how much of a long line is kept.
bool ButtonScriptReader::ReadLine() {
  line.clear();
  lineTooLong = false;
  // The per-line state is reset first, so Next sees only this line's flags, even when the result
  // is false.
  controlByte = -1;
  std::streambuf* buffer = in->rdbuf();
  // A stream that has already reached its end, or has failed, gives no more lines.
  if (buffer == nullptr || !in->good()) return false;
  bool any = false;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // With eofbit set, the next call returns at the good() test instead of calling sbumpc again.
      in->setstate(std::ios::eofbit);
      break;
    }
    any = true;
    // The newline is not kept. A '\r' before it is kept as a text byte, and the token stream in
    // Next later skips it as whitespace.
    if (c == '\n') break;
    if (!IsTextByte(c)) {
      // The line ends at the control byte, and whatever follows it is never read.
      controlByte = c;
      break;
    }
    // Bytes past kMaxLineLength are dropped, but reading goes on to the newline, so the next call
    // starts on the following line.
    if (line.size() < kMaxLineLength) {
      line += static_cast<char>(c);
    } else {
      lineTooLong = true;
    }
  }
  // A last line without a newline still counts, because its first byte set any.
  if (!any) return false;
  ++lineNumber;
  // A byte-order mark that some editors put at the top of a UTF-8 file.
  if (lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  return true;
}

// Skipped and bad lines never reach the caller; the caller sees them only through Errors.
bool ButtonScriptReader::Next(ButtonStep* step) {
  while (!stopped && ReadLine()) {
    // Even the text before the control byte on this line is not parsed.
    if (controlByte >= 0) {
      const std::string what =
          controlByte == 0
              ? "a NUL byte"
              : "the control character " + Quoted(std::string(1, static_cast<char>(controlByte)));
      AddError(what + ": this is not a text file; the rest of it is not read");
      stopped = true;
      return false;
    }
    // An overlong line is reported and skipped whole; it is not cut short and parsed.
    if (lineTooLong) {
      AddError("the line is longer than " + std::to_string(kMaxLineLength) + " characters");
      continue;
    }
    // Everything from the first '#' is dropped before the line is split, so '10 A # jump' is the
    // step 10 with A.
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream tokens(line);
    std::string token;
    if (!(tokens >> token)) continue;  // blank or comment only

    // The bits are cleared before parsing, so a rejected line cannot leave the previous step's
    // buttons behind.
    step->bits.clear();
    if (!ParseCount(token, &step->count)) {
      AddError("expected a count (0 to 4294967295) before the buttons, got " + Quoted(token));
      continue;
    }
    bool good = true;
    // One unknown name rejects the whole line: '5 A FOO B' records an error for FOO and yields no
    // step.
    while (tokens >> token) {
      const int bit = ButtonBitByName(token);
      if (bit < 0) {
        AddError("unknown button " + Quoted(token));
        good = false;
        break;
      }
      step->bits.push_back(bit);
    }
    // A line with only a count, such as '30', is a step that holds no buttons.
    if (good) return true;
  }
  return false;
}

// The reader stops at its error limit, so lines after that point are neither checked nor
// collected.
bool ParseButtonScript(const std::string& text, std::vector<ButtonStep>* steps,
                       std::vector<ScriptError>* errors) {
  steps->clear();
  ButtonScriptReader reader(std::make_unique<std::istringstream>(text));
  ButtonStep step;
  while (reader.Next(&step)) steps->push_back(step);
  *errors = reader.Errors();
  // The result is true only when there were no errors, and then steps holds every script line in
  // order.
  return errors->empty();
}

void PrintScriptErrors(std::FILE* out, const std::string& path,
                       const std::vector<ScriptError>& errors) {
  for (const ScriptError& error : errors) {
    std::fprintf(out, "%s:%d: %s\n", path.c_str(), error.line, error.message.c_str());
  }
}

}  // namespace headless
