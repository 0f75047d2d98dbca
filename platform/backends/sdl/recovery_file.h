// Where the editor keeps unsaved maps when it is told to end: beside the
// levels file, and never over it or any other file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Writes `bytes` to FILE.recovered, or FILE.recovered-2, -3, ... when that
// exists already. Returns the name written, or an empty string with the
// reason in `error`; a file that could not be written in full is removed.
std::string WriteRecoveryFile(const std::string& levelsFile, const std::vector<uint8_t>& bytes,
                              std::string* error);

}  // namespace desktop
