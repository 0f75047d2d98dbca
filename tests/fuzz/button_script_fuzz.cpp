// The headless button-script reader on any text: a script it accepts holds
// only known buttons, and written out again it reads back to the same steps.
#include <string>
#include <vector>

#include "fuzz/button_names.h"
#include "fuzz/fuzz_check.h"
#include "platform/backends/headless/button_script.h"

namespace {

// Finds the name whose bit ButtonBitByName reports, by a linear search over every script name; it
// returns nullptr if no name gives that bit.
const char* NameOf(int bit) {
  for (const char* name : kButtonNames) {
    if (headless::ButtonBitByName(name) == bit) return name;
  }
  return nullptr;
}

}  // namespace

// This target needs no setup before inputs arrive.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The length is passed in, so NUL bytes in the input stay in the text.
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<headless::ButtonStep> steps;
  std::vector<headless::ScriptError> errors;
  if (!headless::ParseButtonScript(text, &steps, &errors)) {
    FUZZ_CHECK(!errors.empty(), "a refused script names no error");
    // The limit's errors and one line that says the rest is not read.
    FUZZ_CHECK(errors.size() <= headless::ButtonScriptReader::kMaxErrors + 1,
               "a refused script gives more errors than the reader's limit");
    for (const headless::ScriptError& error : errors) {
      FUZZ_CHECK(error.line >= 1, "an error names no line");
      for (char c : error.message) {
        FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F,
                   "an error message holds a byte that is not printable text");
      }
    }
    return 0;
  }
  // Each step becomes one line with its count and then its buttons by name, separated by spaces.
  std::string written;
  for (const headless::ButtonStep& step : steps) {
    FUZZ_CHECK(step.count <= UINT32_MAX, "a count beyond the script's range");
    written += std::to_string(step.count);
    for (int bit : step.bits) {
      const char* name = NameOf(bit);
      FUZZ_CHECK(name != nullptr, "a step holds a line that is no button");
      written += std::string(" ") + name;
    }
    written += "\n";
  }
  // Reading the written form must give the same number of steps, each with an equal count and the
  // same bits in the same order.
  std::vector<headless::ButtonStep> again;
  FUZZ_CHECK(headless::ParseButtonScript(written, &again, &errors), "a written script is refused");
  FUZZ_CHECK(again.size() == steps.size(), "a written script has other steps");
  for (size_t i = 0; i < steps.size(); ++i) {
    FUZZ_CHECK(again[i].count == steps[i].count && again[i].bits == steps[i].bits,
               "a written script holds other buttons");
  }
  return 0;
}
