/*
 * Keeps the settings file's name in one process-wide string: NameSettingsFile sets it, and
 * SettingsFile returns it or the default when it is empty.
 */
#include "platform/settings_path.h"

#include <string>

namespace {

std::string& NamedFile() {
  static std::string* named = new std::string();
  return *named;
}

}  // namespace

void NameSettingsFile(const char* path) {
  NamedFile() = path != nullptr ? path : "";
}

const char* SettingsFile() {
  // The returned pointer stays valid until the next NameSettingsFile call.
  return NamedFile().empty() ? kDefaultSettingsFile : NamedFile().c_str();
}
