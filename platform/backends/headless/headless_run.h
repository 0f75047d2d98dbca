// How main() hands a run to the headless console, and how a run ends.
#pragma once

#include <string>
#include <vector>

#include "platform/backends/headless/button_script.h"
#include "platform/backends/headless/run_options.h"

namespace headless {

// Sets the console up for one run. Paths in `options` must already be
// absolute (the program changes directory). With `useScript`, buttons come
// from `script` and the poll after its last step ends the run. Returns false
// with a one-line reason when an output cannot be prepared.
bool BeginRun(const RunOptions& options, bool useScript, std::vector<ButtonStep> script,
              std::string* error);

// Ends the run as if the power were cut: writes the state file, finishes the
// WAV file and exits with `status` (2 when an output could not be written).
[[noreturn]] void EndRun(int status);

}  // namespace headless
