// The desktop's own settings (desktop_settings.h) as the running program
// uses them: read at start, the CONTROLS page over the game's settings page,
// and written back when something changed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/backends/sdl/desktop_settings.h"

namespace desktop {

// <configuration folder>/desktop.cfg, or empty without one.
std::string DesktopSettingsPath();

// Reads the file; a damaged or unknown one gives the defaults after one line
// on stderr, a missing one the defaults silently. The keys take effect at
// once.
const DesktopSettings& LoadDesktopSettings(const char* programName);
// Writes the file when the settings differ from those read; says so in one
// line on stderr when that fails.
void SaveDesktopSettings(int scale, bool fullScreen);

// Key and pad events for the CONTROLS page: true when the page took it.
bool HandleControlsEvent(const SDL_Event& event);
// The frame to show: `frame` itself, or the page or its key's hint drawn on
// `scratch` (a copy of the frame).
const uint16_t* PrepareControlsFrame(const uint16_t* frame, uint16_t* scratch);
bool ControlsPageOpen();

}  // namespace desktop
