// What the desktop keeps between runs beside the game's own settings: the
// window's scale and full screen, whether frames wait for the display, and
// the keys and pad buttons of each console button. A text file a person can
// read and edit; the 16-byte zentravok.cfg stays as the console has it.
#pragma once

#include <string>
#include <string_view>

#include "platform/key_table.h"

namespace desktop {

constexpr const char kDesktopSettingsName[] = "desktop.cfg";

struct DesktopSettings {
  int scale = 0;  // the window's whole scale factor; 0: the largest that fits, up to 3
  bool fullScreen = false;
  bool vsync = true;  // show frames at the display's refresh, so they never tear
  controls::KeyTable keys;

  bool operator==(const DesktopSettings& other) const;
  bool operator!=(const DesktopSettings& other) const { return !(*this == other); }
};

std::string WriteDesktopSettings(const DesktopSettings& settings);
// A file this version did not write (damaged, unknown words, another
// version) gives false with a reason; `settings` are then the defaults.
bool ReadDesktopSettings(std::string_view text, DesktopSettings* settings, std::string* error);

}  // namespace desktop
