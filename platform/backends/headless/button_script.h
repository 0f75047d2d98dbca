// Button scripts for the headless console: one step per line, `COUNT
// [BUTTON ...]`, holding exactly those buttons for COUNT polls of the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace headless {

struct ButtonStep {
  uint64_t count = 0;
  std::vector<int> bits;  // input line bit numbers held during the step
};

struct ScriptError {
  int line = 0;  // counted from 1
  std::string message;
};

// The bit number for a button name (case does not matter), or -1.
int ButtonBitByName(const std::string& name);

// Reads a script one line at a time, so that a run holds one step, not the
// whole script, however long it is. A UTF-8 byte-order mark at the top is
// skipped. Messages quote the script's text only as printable ASCII.
class ButtonScriptReader {
 public:
  // After this many bad lines reading stops: a file that is no script at all
  // says so in a few lines rather than one per line. A NUL byte or another
  // control character that no text holds (all but tab, the line ends, form
  // feed and vertical tab) stops it at once, before the rest of its line is
  // read: /dev/zero ends the script at its first byte.
  static constexpr std::size_t kMaxErrors = 8;
  // Longer lines are a mistake; only this much of one is held.
  static constexpr std::size_t kMaxLineLength = 1024;
  // A script file larger than this is refused before it is read (a pipe is
  // read as the run goes, whatever its length): 16 MiB holds millions of
  // steps, far more than any run takes.
  static constexpr uint64_t kMaxFileBytes = 16u << 20;

  explicit ButtonScriptReader(std::unique_ptr<std::istream> in);

  // The next step; false at the end of the script, after a read error, or once
  // reading has stopped on errors. Bad lines are skipped and recorded.
  bool Next(ButtonStep* step);
  const std::vector<ScriptError>& Errors() const { return errors; }
  bool ReadFailed() const { return in->bad(); }

 private:
  bool ReadLine();
  void AddError(const std::string& message);

  std::unique_ptr<std::istream> in;
  std::string line;
  int lineNumber = 0;
  bool lineTooLong = false;
  int controlByte = -1;  // the first byte no text holds, when the line has one
  bool stopped = false;
  std::vector<ScriptError> errors;
};

// Parses a whole script. Every bad line is reported (up to the reader's
// limit); the steps are only meaningful when no error was found.
bool ParseButtonScript(const std::string& text, std::vector<ButtonStep>* steps,
                       std::vector<ScriptError>* errors);

// One line per error, "PATH:LINE: message".
void PrintScriptErrors(std::FILE* out, const std::string& path,
                       const std::vector<ScriptError>& errors);

}  // namespace headless
