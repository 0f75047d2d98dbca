/*
 * Writes the desktop settings as lines of words and reads them back: a fixed first line, then
 * scale, full-screen and vsync, then a keys line and a pad line for each console button.
 * ReadDesktopSettings cuts the text into lines, skips blank and comment lines, checks the first
 * line, and hands every other line to ReadLine, which fills a working copy. The caller's settings
 * take that copy only when every line is accepted, and become the defaults on any failure.
 * Bindings start cleared for every console button, so a button the file gives nothing ends with no
 * keys and no pad buttons.
 */
#include "platform/backends/sdl/desktop_settings.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace desktop {
namespace {

constexpr const char kFirstLine[] = "zentravok-desktop 1";
// The largest scale ReadLine accepts; a one- or two-digit scale above it is refused.
constexpr int kLargestScale = 16;

// Stream extraction splits on any whitespace, so runs of spaces or tabs and a trailing carriage
// return are dropped; a line of only whitespace gives no words.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A position's name is letters and digits ("ArrowUp", "F5"); a symbol is one
// printable character.
bool WellFormedKey(const std::string& key) {
  // Only the first character of a symbol is checked: it must be graphic and not an upper-case
  // letter.
  if (controls::IsSymbolName(key)) {
    const auto c = static_cast<unsigned char>(key[0]);
    return std::isgraph(c) && !std::isupper(c);
  }
  for (char c : key) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  // The loop accepts an empty word, so emptiness and reserved names are refused here.
  return !key.empty() && !controls::IsReservedKey(key);
}

bool ReadSwitch(const std::string& word, bool* value) {
  if (word == "on" || word == "off") {
    *value = word == "on";
    return true;
  }
  return false;
}

bool ReadLine(const std::vector<std::string>& words, DesktopSettings* settings,
              std::string* error) {
  const std::string& what = words[0];
  if (what == "scale" && words.size() == 2) {
    const std::string& n = words[1];
    // At most two digits, so std::stoi can neither overflow nor throw: "07" gives 7, "17" gives 17
    // and then fails the range check, and "-1" or "3x" fail the digit test.
    if (n.size() <= 2 && std::isdigit(static_cast<unsigned char>(n[0])) &&
        (n.size() == 1 || std::isdigit(static_cast<unsigned char>(n[1])))) {
      // An out-of-range value lands only in the working copy, which ReadDesktopSettings throws
      // away on failure.
      settings->scale = std::stoi(n);
      if (settings->scale <= kLargestScale) return true;
    }
    *error = "scale " + n + " is no scale from 0 to 16";
    return false;
  }
  if ((what == "full-screen" || what == "vsync") && words.size() == 2) {
    // The pointer picks which field the on/off word writes; any other word leaves both fields as
    // they were.
    if (ReadSwitch(words[1], what == "vsync" ? &settings->vsync : &settings->fullScreen)) {
      return true;
    }
    *error = what + " is neither on nor off";
    return false;
  }
  const controls::ConsoleButton* button = controls::ConsoleButtonOfWord(what);
  // Any other first word must name a console button and be followed by "keys" or "pad"; "up keys"
  // with nothing after it binds nothing and keeps that button cleared.
  if (button == nullptr || words.size() < 2 || (words[1] != "keys" && words[1] != "pad")) {
    *error = "'" + what + "' is no setting";
    return false;
  }
  // Each further word adds one binding to the button; a bad word stops the whole line.
  for (size_t i = 2; i < words.size(); ++i) {
    if (words[1] == "keys") {
      if (!WellFormedKey(words[i])) {
        *error = "'" + words[i] + "' is no key";
        return false;
      }
      settings->keys.BindKey(words[i], button->line);
    } else {
      controls::PadButton pad;
      if (!controls::PadButtonOfWord(words[i], &pad)) {
        *error = "'" + words[i] + "' is no pad button";
        return false;
      }
      settings->keys.BindPadButton(pad, button->line);
    }
  }
  return true;
}

}  // namespace

bool DesktopSettings::operator==(const DesktopSettings& other) const {
  return scale == other.scale && fullScreen == other.fullScreen && vsync == other.vsync &&
         keys == other.keys;
}

std::string WriteDesktopSettings(const DesktopSettings& settings) {
  std::string text = std::string(kFirstLine) + "\n";
  text += "# The window, and the keys and pad buttons of each console button (keys by\n";
  text += "# their KeyboardEvent.code name, or by the one character printed on them).\n";
  text += "scale " + std::to_string(settings.scale) + "\n";
  text += std::string("full-screen ") + (settings.fullScreen ? "on" : "off") + "\n";
  text += std::string("vsync ") + (settings.vsync ? "on" : "off") + "\n";
  // Every console button gets both lines, even when it has no keys or no pad buttons.
  for (const controls::ConsoleButton& button : controls::kConsoleButtons) {
    text += std::string(button.word) + " keys";
    for (const std::string& key : settings.keys.KeysOf(button.line)) text += " " + key;
    text += "\n" + std::string(button.word) + " pad";
    for (controls::PadButton pad : settings.keys.PadButtonsOf(button.line)) {
      text += std::string(" ") + controls::PadButtonWord(pad);
    }
    text += "\n";
  }
  return text;
}

bool ReadDesktopSettings(std::string_view text, DesktopSettings* settings, std::string* error) {
  DesktopSettings read;
  // The file names every button: those it gives nothing have nothing.
  for (const controls::ConsoleButton& button : controls::kConsoleButtons) {
    read.keys.ClearLine(button.line);
  }
  bool first = true;
  int lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // After the last newline, start equals text.size() and the loop ends, so a final newline adds
    // no extra empty line.
    start = end + 1;
    ++lineNumber;
    // A NUL byte anywhere in a line rejects the whole file.
    if (line.find('\0') != std::string_view::npos) {
      *error = "line " + std::to_string(lineNumber) + " is not text";
      *settings = DesktopSettings();
      return false;
    }
    const std::vector<std::string> words = Words(line);
    // Only a first word that starts with # makes a comment; a # later in a line is an ordinary
    // word.
    if (words.empty() || words[0][0] == '#') continue;
    if (first) {
      first = false;
      // The comparison is word by word, so extra spaces in the first line are accepted, and blank
      // or comment lines may come before it.
      if (words != Words(kFirstLine)) {
        *error = "it does not start with \"" + std::string(kFirstLine) + "\"";
        *settings = DesktopSettings();
        return false;
      }
      continue;
    }
    std::string why;
    if (!ReadLine(words, &read, &why)) {
      *error = "line " + std::to_string(lineNumber) + ": " + why;
      *settings = DesktopSettings();
      return false;
    }
  }
  // No first line was found: the text is empty or holds only blank and comment lines.
  if (first) {
    *error = "it is empty";
    *settings = DesktopSettings();
    return false;
  }
  *settings = read;
  return true;
}

}  // namespace desktop
