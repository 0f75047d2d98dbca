// How main() hands a run to the headless console, and how a run ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/button_script.h"
#include "platform/backends/headless/run_options.h"

namespace headless {

// Sets the console up for one run. Paths in `options` must already be
// absolute (the program changes directory). With a script, buttons come from
// it step by step as the run goes, and the poll after its last step ends the
// run; a script that turns out bad on the way (one read from a pipe, which
// could not be checked first) ends the run with its errors and status 2.
// Returns false with a one-line reason when an output cannot be prepared.
bool BeginRun(const RunOptions& options, std::unique_ptr<ButtonScriptReader> script,
              std::string* error);

// Ends the run as if the power were cut: writes the state file, finishes the
// WAV file and exits with `status` (2 when an output could not be written).
[[noreturn]] void EndRun(int status);

}  // namespace headless
