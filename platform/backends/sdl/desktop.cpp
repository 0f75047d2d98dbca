#include "platform/backends/sdl/desktop.h"

#include <SDL.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backends/sdl/desktop_buttons.h"
#include "platform/backends/sdl/editor_desktop.h"
#include "platform/backends/sdl/keys_overlay.h"
#include "platform/backends/sdl/smoke_script.h"
#include "platform/backends/sdl/volume_overlay.h"
#include "platform/frame_schedule.h"
#include "platform/hardware.h"
#include "platform/program_icon.h"
#include "platform/rgb565.h"
#include "platform/user_requests.h"

namespace desktop {
namespace {

constexpr int kDefaultScale = 3;

const char* programName = "zentravok";
const char* baseTitle = "Zentravok";
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
bool frameShown = false;
int closeRequests = 0;
long smokeFrames = 0;  // 0: no smoke-test limit
long framesShown = 0;
VolumeOverlay volumeOverlay;
KeysOverlay keysOverlay;
bool showKeys = false;  // the game names its keys; the editor has its own help
// The frame with the overlay drawn over it, so the program's own stays as
// it drew it.
uint16_t overlaid[kScreenPixels];

bool Fail(const char* what) {
  std::fprintf(stderr, "%s: %s: %s\n", programName, what, SDL_GetError());
  return false;
}

// The largest scale up to the default that fits the desktop.
int WindowScale() {
  SDL_Rect usable;
  int scale = kDefaultScale;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (scale > 1 && (kScreenWidth * scale > usable.w || kScreenHeight * scale > usable.h)) {
      --scale;
    }
  }
  return scale;
}

void SetWindowIcon() {
  static uint32_t pixels[kProgramIconSize * kProgramIconSize];
  DrawProgramIcon(pixels);
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, kProgramIconSize, kProgramIconSize, 32,
                                         kProgramIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;  // a window without an icon still works
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

bool OpenWindow(const char* title) {
  // Sharp pixels, and no waiting for the monitor: the program paces itself
  // at the console's frame rate whatever the refresh rate.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  const int scale = WindowScale();
  window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return Fail("cannot open a window");
  SDL_SetWindowMinimumSize(window, kScreenWidth, kScreenHeight);
  SetWindowIcon();
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) return Fail("cannot draw into the window");
  if (SDL_RenderSetLogicalSize(renderer, kScreenWidth, kScreenHeight) != 0 ||
      SDL_RenderSetIntegerScale(renderer, SDL_TRUE) != 0) {
    return Fail("cannot scale the window");
  }
  // 32-bit pixels, as windows take them: SDL's software renderer then only
  // stretches, which is many times cheaper than converting while it does.
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                              kScreenWidth, kScreenHeight);
  if (texture == nullptr) return Fail("cannot create the frame texture");
  RedrawWindow();
  return true;
}

// SDL falls back to drawing off screen when it finds no display. That is only
// wanted when asked for by name (the tests' SDL_VIDEODRIVER=dummy).
bool RealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) {
    return true;
  }
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  return requested != nullptr && requested[0] != '\0';
}

// ZV_SMOKE_FRAMES=N is a smoke-test aid: from the N-th shown frame on, every
// frame asks the program to close, as the window's close button does.
void ReadSmokeFrames() {
  const char* text = std::getenv("ZV_SMOKE_FRAMES");
  if (text == nullptr) return;
  char* end = nullptr;
  errno = 0;
  const long frames = std::strtol(text, &end, 10);
  if (errno == 0 && end != text && *end == '\0' && frames > 0) smokeFrames = frames;
}

}  // namespace

bool OpenDesktop(const ProgramInfo& program) {
  if (window != nullptr) return true;
  if (program.name != nullptr) programName = program.name;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no display");
  if (!RealDisplay()) {
    std::fprintf(stderr, "%s: no display (neither X11 nor Wayland nor a console screen)\n",
                 programName);
    SDL_Quit();
    return false;
  }
  // Without pad support the keyboard still works.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (program.windowTitle != nullptr) baseTitle = program.windowTitle;
  if (!OpenWindow(baseTitle)) {
    ShutDown();
    return false;
  }
  // Presenting takes long and varies here: keep one frame per period of
  // wall time, the presenting included.
  SetFrameScheduleRule(FrameScheduleRule::Absolute);
  // The editor ends on these with its unsaved maps kept; SDL would only
  // turn them into a close request.
  if (program.kind == ProgramKind::Editor) CatchEndSignals();
  showKeys = program.kind != ProgramKind::Editor;
  // Letter keys are buttons here, not text: keep input methods out of the way.
  SDL_StopTextInput();
  ReadSmokeFrames();
  if (!LoadSmokeScript(programName)) {
    ShutDown();
    return false;
  }
  return true;
}

bool DesktopOpen() {
  return window != nullptr;
}

SDL_Window* DesktopWindow() {
  return window;
}

void CloseWindow() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  frameShown = false;
}

void ShutDown() {
  CloseAllPads();
  CloseWindow();
  SDL_Quit();
}

void ShowFrame(const uint16_t* frame) {
  if (texture == nullptr) return;
  frame = PrepareEditorFrame(frame, window, baseTitle);
  int volume = 0;
  const uint32_t now = SDL_GetTicks();
  if (TakeSoundVolumeNote(&volume)) volumeOverlay.Show(volume, now);
  if (showKeys) keysOverlay.Start(now);
  const bool keys = showKeys && keysOverlay.Visible(now);
  if (keys || volumeOverlay.Visible(now)) {
    std::memcpy(overlaid, frame, sizeof overlaid);
    if (keys) keysOverlay.Draw(overlaid);
    if (volumeOverlay.Visible(now)) volumeOverlay.Draw(overlaid);
    frame = overlaid;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint16_t* in = frame + y * kScreenWidth;
    auto* out = reinterpret_cast<uint32_t*>(static_cast<char*>(pixels) + y * pitch);
    for (int x = 0; x < kScreenWidth; ++x) out[x] = Rgb565ToXrgb8888(in[x]);
  }
  SDL_UnlockTexture(texture);
  frameShown = true;
  RedrawWindow();
}

void RedrawWindow() {
  if (renderer == nullptr) return;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  if (frameShown) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

void ToggleFullScreen() {
  if (window == nullptr) return;
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    SDL_ShowCursor(full || PointerInUse() ? SDL_ENABLE : SDL_DISABLE);
  }
  RedrawWindow();
}

void PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (HandleEditorEvent(event)) continue;
    switch (event.type) {
      case SDL_QUIT:  // the window's close button, or an interrupt from the terminal
        if (closeRequests < INT_MAX) ++closeRequests;
        break;
      case SDL_KEYDOWN:
        if (event.key.repeat == 0 && IsFullScreenKey(event.key.keysym)) ToggleFullScreen();
        HandleKeyEvent(event.key);
        break;
      case SDL_KEYUP:
        HandleKeyEvent(event.key);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        HandlePadButtonEvent(event.cbutton);
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            RedrawWindow();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            // Nobody is watching: the game pauses as START would.
            ReleaseAllKeys();
            PostUserRequest(kRequestPause);
            break;
          default:
            break;
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        OpenPad(event.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        ClosePad(event.cdevice.which);
        break;
      default:
        break;
    }
  }
  EndIfSignalled();
}

void NoteFrameShown() {
  ++framesShown;
  if (window != nullptr) RunSmokeSteps(framesShown, SDL_GetWindowID(window));
  if (smokeFrames > 0 && framesShown >= smokeFrames && closeRequests < INT_MAX) ++closeRequests;
}

bool TakeCloseRequest() {
  if (closeRequests == 0) return false;
  --closeRequests;
  return true;
}

}  // namespace desktop
