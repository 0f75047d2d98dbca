#include "platform/backends/sdl/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backends/sdl/desktop_buttons.h"
#include "platform/backends/sdl/desktop_controls.h"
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
// The frame with the overlays drawn over it, so the program's own stays as
// it drew it.
uint16_t overlaid[kScreenPixels];
uint16_t controlsOverlaid[kScreenPixels];

// Presentation. With vsync each present waits for the display's refresh, so
// a frame is never torn; the game still finishes a frame every 13.0 ms of
// its own schedule, and the window shows the newest finished frame at each
// refresh: at 60 Hz about 4 frames in 17 are never shown, at 144 Hz each
// frame stays up for one or two refreshes. A present is made only when a
// refresh is due (the waits between frames present too), so waiting for the
// display never holds the game back by more than a moment.
bool vsync = true;
bool vsyncRefused = false;  // asked to by --no-vsync
Uint64 refreshPeriod = 0;   // in performance counter units
Uint64 lastPresent = 0;
bool framePending = false;  // newestFrame is not yet presented
// The newest frame handed to the window as the program drew it, overlays
// included: the same picture again is not presented again. It is converted
// for the window only when presented, so frames replaced while they wait
// cost nothing more.
uint16_t newestFrame[kScreenPixels];
bool newestValid = false;
uint32_t texturePixels[kScreenPixels];
long newestFrameNumber = 0;  // its count of shown frames, for the present log

// A still menu (the pause and title menus, platform/user_requests.h) changes
// only by its highlight's pulse; presenting each of those changes costs a
// renderer that draws on the CPU (Mesa's llvmpipe, SDL's software renderer)
// 12 to 17 % of a core for a picture that stands still. It is presented
// kStillMenuRate times a second instead: about 8 steps of the pulse's 0.78 s
// round, so it still breathes, and about 5 % of a core under Xvfb (15 a
// second took 7.5 %, with coarser steps 8 a second 4.7 %). For a while
// after a key, button or mouse event it is presented at every refresh, so
// what the user does in the menu shows at once.
constexpr Uint64 kStillMenuRate = 10;
constexpr Uint64 kInputGraceMs = 250;
bool stillMenu = false;  // the newest frame is a still menu's
Uint64 lastInput = 0;
bool inputSeen = false;
int openedScale = 0;
int chosenScale = 0;  // the scale the user gave the window; 0: none given

// ZV_PRESENT_LOG=FILE is a benchmark and test aid: one line for every
// present, to measure the spacing of shown frames.
std::FILE* presentLog = nullptr;

void OpenPresentLog() {
  const char* path = std::getenv("ZV_PRESENT_LOG");
  if (path != nullptr && path[0] != '\0') presentLog = std::fopen(path, "w");
  // Read while the program runs.
  if (presentLog != nullptr) std::setvbuf(presentLog, nullptr, _IOLBF, 0);
}

// Each line: the time in microseconds and the count of shown frames
// (ZV_SMOKE_EVENTS' frame numbers) of the frame presented.
void NotePresented(Uint64 counter) {
  if (presentLog == nullptr) return;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 micros = counter / frequency * 1000000 + counter % frequency * 1000000 / frequency;
  std::fprintf(presentLog, "%llu %ld\n", static_cast<unsigned long long>(micros),
               newestFrameNumber);
}

// A still menu the user is not acting in.
bool StillMenuIdle() {
  if (!stillMenu) return false;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  return !inputSeen || SDL_GetPerformanceCounter() - lastInput >= frequency * kInputGraceMs / 1000;
}

// The least time between two presents, in performance counter units.
Uint64 PresentSpacing() {
  Uint64 spacing = vsync ? refreshPeriod - refreshPeriod / 8 : 0;
  if (StillMenuIdle()) spacing = std::max(spacing, SDL_GetPerformanceFrequency() / kStillMenuRate);
  return spacing;
}

// What the user does: the still menu's presents keep up with it for a while.
void NoteUserInput(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      lastInput = SDL_GetPerformanceCounter();
      inputSeen = true;
      break;
    default:
      break;
  }
}

bool Fail(const char* what) {
  std::fprintf(stderr, "%s: %s: %s\n", programName, what, SDL_GetError());
  return false;
}

// The scale asked for (the default when 0), or the largest below it that
// fits the desktop.
int WindowScale(int asked) {
  SDL_Rect usable;
  int scale = asked > 0 ? asked : kDefaultScale;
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

void MeasureRefresh() {
  SDL_DisplayMode mode;
  int hz = 60;  // what most displays do, where the display does not say
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) {
    hz = mode.refresh_rate;
  }
  refreshPeriod = SDL_GetPerformanceFrequency() / static_cast<Uint64>(hz);
}

bool OpenWindow(const char* title, const DesktopSettings& settings) {
  // Sharp pixels; frames wait for the display's refresh unless turned off.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  vsync = settings.vsync && !vsyncRefused;
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, vsync ? "1" : "0");
  const int scale = WindowScale(settings.scale);
  openedScale = scale;
  chosenScale = settings.scale;
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            kScreenWidth * scale, kScreenHeight * scale, flags);
  if (window == nullptr) return Fail("cannot open a window");
  SDL_SetWindowMinimumSize(window, kScreenWidth, kScreenHeight);
  if (settings.fullScreen) SDL_ShowCursor(PointerInUse() ? SDL_ENABLE : SDL_DISABLE);
  SetWindowIcon();
  MeasureRefresh();
  // Where SDL's software renderer draws (SDL_RENDER_DRIVER=software, or no
  // other at hand), X takes its picture through shared memory; SDL would
  // otherwise hand it on through OpenGL, which without a GPU costs more than
  // the drawing (paused: 8 % of a core against 3 % under Xvfb).
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && SDL_strcasecmp(driver, "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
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

// Without a runtime folder no Wayland compositor can be reached, and the
// Wayland library would say so on stderr before SDL moves on; leave Wayland
// out then, so a machine without a display gets our one line only.
void SkipUnreachableWayland() {
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if (requested != nullptr && requested[0] != '\0') return;
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if ((runtime == nullptr || runtime[0] == '\0') && (wayland == nullptr || wayland[0] != '/')) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
  }
}

// The window's class (X11) and app id (Wayland) are the installed command's
// name, as the desktop entry's StartupWMClass says, so a dock pairs the
// window with its launcher.
void NameWindowClass(const ProgramInfo& program) {
  const char* appId = DesktopAppId(program.kind);
  setenv("SDL_VIDEO_X11_WMCLASS", appId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId, 0);
}

}  // namespace

const char* DesktopAppId(ProgramKind kind) {
  return kind == ProgramKind::Editor ? "zentravok-editor" : "zentravok";
}

bool OpenDesktop(const ProgramInfo& program) {
  if (window != nullptr) return true;
  if (program.name != nullptr) programName = program.name;
  SkipUnreachableWayland();
  NameWindowClass(program);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "%s: no display (neither X11 nor Wayland nor a console screen): %s\n",
                 programName, SDL_GetError());
    return false;
  }
  if (!RealDisplay()) {
    std::fprintf(stderr, "%s: no display (neither X11 nor Wayland nor a console screen)\n",
                 programName);
    SDL_Quit();
    return false;
  }
  // Without pad support the keyboard still works.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (program.windowTitle != nullptr) baseTitle = program.windowTitle;
  if (!OpenWindow(baseTitle, LoadDesktopSettings(programName))) {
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
  OpenPresentLog();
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
  // The window's size and full screen are kept for the next start.
  if (window != nullptr) {
    SaveDesktopSettings(chosenScale,
                        (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
  }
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
  if (presentLog != nullptr) std::fclose(presentLog);
  presentLog = nullptr;
}

void RefuseVsync() {
  vsyncRefused = true;
}

bool Minimised() {
  return window != nullptr &&
         (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool PictureIdle() {
  return Minimised() || StillMenuIdle();
}

void PresentIfDue() {
  // A frame that waited while the window was minimised is not drawn for it.
  if (!framePending || renderer == nullptr || Minimised()) return;
  if (SDL_GetPerformanceCounter() - lastPresent < PresentSpacing()) return;
  for (int i = 0; i < kScreenPixels; ++i) texturePixels[i] = Rgb565ToXrgb8888(newestFrame[i]);
  if (SDL_UpdateTexture(texture, nullptr, texturePixels, kScreenWidth * 4) != 0) return;
  framePending = false;
  frameShown = true;
  RedrawWindow();
}

uint64_t MicrosecondsUntilPresentDue() {
  if (!framePending) return 0;
  const Uint64 since = SDL_GetPerformanceCounter() - lastPresent;
  const Uint64 due = PresentSpacing();
  return since >= due ? 0 : (due - since) * 1000000 / SDL_GetPerformanceFrequency();
}

void ShowFrame(const uint16_t* frame) {
  NoteFrameShownToButtons();
  stillMenu = TakeStillMenuNote();
  if (texture == nullptr) return;
  frame = PrepareEditorFrame(frame, window, baseTitle);
  frame = PrepareControlsFrame(frame, controlsOverlaid);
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
  // Nobody sees a minimised window: nothing is drawn for it. Nor is the
  // picture already on the screen drawn again.
  if (Minimised()) return;
  if (newestValid && std::memcmp(frame, newestFrame, sizeof newestFrame) == 0) return;
  std::memcpy(newestFrame, frame, sizeof newestFrame);
  newestValid = true;
  newestFrameNumber = framesShown + 1;  // counted once this call returns
  framePending = true;
  PresentIfDue();
}

void RedrawWindow() {
  if (renderer == nullptr) return;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  if (frameShown) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  lastPresent = SDL_GetPerformanceCounter();
  NotePresented(lastPresent);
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
    NoteUserInput(event);
    if (HandleEditorEvent(event)) continue;
    if (HandleControlsEvent(event)) continue;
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
          case SDL_WINDOWEVENT_RESIZED:
            // A size the user gave the window is kept for the next start.
            if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
              const int scale = std::max(1, std::min(event.window.data1 / kScreenWidth,
                                                     event.window.data2 / kScreenHeight));
              if (scale != openedScale || chosenScale != 0) chosenScale = scale;
            }
            RedrawWindow();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESTORED:
            MeasureRefresh();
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
