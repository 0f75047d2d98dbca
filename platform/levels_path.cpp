/*
 * Holds the user's levels file in one process-wide string, where empty means unnamed and
 * LevelsFile answers the default.
 */
#include "platform/levels_path.h"

#include <string>

namespace {

std::string& NamedFile() {
  static std::string* named = new std::string();
  return *named;
}

}  // namespace

void NameLevelsFile(const char* path) {
  NamedFile() = path != nullptr ? path : "";
}

const char* LevelsFile() {
  return NamedFile().empty() ? kDefaultLevelsFile : NamedFile().c_str();
}

bool LevelsFileNamed() {
  return !NamedFile().empty();
}
