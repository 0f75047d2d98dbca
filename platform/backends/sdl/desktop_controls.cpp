/*
 * Reads and writes the desktop settings file and runs the CONTROLS page that edits its key table.
 * LoadDesktopSettings reads the file into `loaded` and installs its keys in DesktopKeyTable.
 * SaveDesktopSettings writes only when scale, full screen or keys differ from `loaded`, and takes
 * what it wrote as the new `loaded`. PrepareControlsFrame, run for each frame, notes whether the
 * game's settings page is showing; HandleControlsEvent opens the page on its key only while that
 * note is set, then takes key and pad presses until the page closes, which saves.
 */
#include "platform/backends/sdl/desktop_controls.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backends/sdl/desktop_buttons.h"
#include "platform/backends/sdl/desktop_files.h"
#include "platform/backends/sdl/sdl_key_names.h"
#include "platform/controls_page.h"
#include "platform/draw.h"
#include "platform/hardware.h"
#include "platform/safe_file.h"
#include "platform/user_requests.h"

namespace desktop {
namespace {

// A settings file is a few hundred bytes; anything much larger is no such file.
constexpr size_t kLargestFile = 64 * 1024;

// Name at the head of every message; LoadDesktopSettings replaces it when given one.
const char* name = "zentravok";
// The settings as last read or written; saves are compared against it.
DesktopSettings loaded;
controls::ControlsPage page;
bool settingsShown = false;  // the game's settings page is in the last frame

bool ReadWholeFile(const std::string& path, std::string* text) {
  std::FILE* file = OpenRegularFile(path.c_str());
  if (file == nullptr) return false;
  char buffer[4096];
  size_t got;
  // fread runs before the size test, and reading stops once the text passes kLargestFile; a
  // 70,000-byte file stops at 69,632 bytes (17 buffers), already over 65,536, which the caller
  // rejects.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text->size() <= kLargestFile) {
    text->append(buffer, got);
  }
  // Only a read error fails; stopping for size counts as success.
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

void Warn(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "%s: %s: %s: using the default window and controls\n", name, path.c_str(),
               why.c_str());
}

controls::KeyPress PressOf(const SDL_Keysym& key) {
  return {CodeOfScancode(key.scancode), SymbolOfKeycode(key.sym), (key.mod & KMOD_ALT) != 0};
}

}  // namespace

std::string DesktopSettingsPath() {
  const std::string dir = ConfigDir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  // No configuration folder gives an empty path, which callers take as nowhere to read or write.
  return dir.empty() ? dir : dir + "/" + kDesktopSettingsName;
}

const DesktopSettings& LoadDesktopSettings(const char* programName) {
  if (programName != nullptr) name = programName;
  // Reset first, so a missing or unreadable file leaves the defaults.
  loaded = DesktopSettings();
  const std::string path = DesktopSettingsPath();
  std::string text;
  if (!path.empty()) {
    // Cleared so a failure that sets no errno is reported as EIO, while a missing file (ENOENT)
    // stays silent.
    errno = 0;
    if (ReadWholeFile(path, &text)) {
      std::string why;
      if (text.size() > kLargestFile) {
        Warn(path, "too large for a settings file");
      } else if (!ReadDesktopSettings(text, &loaded, &why)) {
        Warn(path, why);
      }
    } else if (errno != ENOENT) {
      Warn(path, std::strerror(errno != 0 ? errno : EIO));
    }
  }
  // Installed whatever the read's outcome.
  DesktopKeyTable() = loaded.keys;
  return loaded;
}

void SaveDesktopSettings(int scale, bool fullScreen) {
  DesktopSettings now = loaded;
  now.scale = scale;
  now.fullScreen = fullScreen;
  now.keys = DesktopKeyTable();
  // Unchanged settings are not written, so saving on every page close costs nothing.
  if (now == loaded) return;
  const std::string path = DesktopSettingsPath();
  if (path.empty()) return;
  // The path always holds a '/', since DesktopSettingsPath joins the folder and the name with one.
  const std::string dir = path.substr(0, path.rfind('/'));
  const std::string text = WriteDesktopSettings(now);
  if (!MakeConfigDirs(dir) || !WriteFileSafely(path.c_str(), text.data(), text.size())) {
    std::fprintf(stderr, "%s: cannot save %s: %s\n", name, path.c_str(), std::strerror(errno));
    return;
  }
  // Only a successful write updates `loaded`, so a failed one is tried again at the next save.
  loaded = now;
}

bool HandleControlsEvent(const SDL_Event& event) {
  if (!page.IsOpen()) {
    // Opens only on a fresh press of the page's key while the last prepared frame held the game's
    // settings page.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && settingsShown &&
        CodeOfScancode(event.key.keysym.scancode) == controls::kControlsPageKey) {
      page.Open();
      // The game underneath sees every button let go while the page is open.
      ReleaseAllKeys();
      return true;
    }
    return false;
  }
  controls::ControlsPage::Result result = controls::ControlsPage::Result::kNothing;
  switch (event.type) {
    case SDL_KEYDOWN:
      // Repeats are ignored, so a held key is not taken twice.
      if (event.key.repeat == 0) {
        result = page.KeyPressed(PressOf(event.key.keysym), &DesktopKeyTable());
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN: {
      controls::PadButton button;
      if (PadButtonOf(static_cast<SDL_GameControllerButton>(event.cbutton.button), &button)) {
        result = page.PadButtonPressed(button, &DesktopKeyTable());
      }
      break;
    }
    // Releases pass through, so the game's held keys and buttons clear as usual.
    case SDL_KEYUP:
    case SDL_CONTROLLERBUTTONUP:
      return false;  // let go as usual
    default:
      return false;
  }
  // Closing the page keeps its keys at once, should the program not end well.
  if (result == controls::ControlsPage::Result::kClosed) {
    // The scale and full-screen state saved are those last read or written, so only the keys can
    // differ.
    SaveDesktopSettings(loaded.scale, loaded.fullScreen);
  }
  return true;
}

// `scratch` must hold kScreenPixels pixels; when neither the page nor the hint is shown the frame
// is returned as it is, with no copy.
const uint16_t* PrepareControlsFrame(const uint16_t* frame, uint16_t* scratch) {
  settingsShown = TakeSettingsShownNote();
  if (!page.IsOpen() && !settingsShown) return frame;
  std::memcpy(scratch, frame, kScreenPixels * sizeof *scratch);
  if (page.IsOpen()) {
    page.Draw(DesktopKeyTable(), scratch);
  } else {
    // The hint is drawn centred at x 160, y 228, near the bottom of the 320 x 240 frame.
    DrawTextCentred(controls::kControlsPageHint, 160, 228, 0xFFE0, scratch, 256);
  }
  return scratch;
}

bool ControlsPageOpen() {
  return page.IsOpen();
}

}  // namespace desktop
