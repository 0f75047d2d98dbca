// The console operations in a page: the canvas for the display, the keys,
// pads and touch for the input lines, the page's clock for the counter, and
// WebAudio for the sound device. The programs' waits sleep, which hands the
// thread back to the browser (ASYNCIFY) until the wait is over.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backends/sdl/keys_overlay.h"
#include "platform/backends/sdl/volume_overlay.h"
#include "platform/backends/web/web_controls.h"
#include "platform/backends/web/web_page.h"
#include "platform/hardware.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/sound_device.h"
#include "platform/ticks.h"
#include "platform/user_requests.h"

namespace {

// A program polling this many times in a row with no frame shown and no wait
// is in a loop that only polls; from then on each poll yields to the page
// for a millisecond, so the page stays alive. The game's loop polls twice
// per frame.
constexpr int kFreePolls = 4;
constexpr int kMaxPads = 5;  // four pads and the touch stick
// The sound device's buffer: two fragments of 8192 bytes, as on the console.
constexpr int kSoundBufferBytes = 2 * 8192;
constexpr int kSoundHandle = 3;

const double clockStartMs = web::PageNowMs();
int pollsSincePacing = 0;
controls::InputLines latched;
uint32_t framesShown = 0;
uint16_t overlaid[kScreenPixels];
uint16_t lastFrame[kScreenPixels];
uint32_t rgba[kScreenPixels];  // the canvas's bytes, four a pixel
desktop::VolumeOverlay volumeOverlay;
// The game names its keys over its first seconds; the editor has its help.
desktop::KeysOverlay keysOverlay;

// The time the program has held the page's thread (everything but its
// sleeps; the page draws its frames between them), for the benchmark of a
// frame's cost.
double busyMs = 0;
double awakeSince = web::PageNowMs();

void Sleep(uint32_t ms) {
  const double before = web::PageNowMs();
  busyMs += before - awakeSince;
  emscripten_sleep(ms);
  awakeSince = web::PageNowMs();
}

uint32_t NowMs() {
  return static_cast<uint32_t>(static_cast<uint64_t>(web::PageNowMs()));
}

// Every RGB565 colour as the canvas's four bytes (red, green, blue, opaque),
// read as one little-endian word: a frame's conversion is a look-up a pixel.
const uint32_t* RgbaTable() {
  static uint32_t* table = [] {
    auto* words = new uint32_t[65536];
    for (uint32_t p = 0; p < 65536; ++p) {
      const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
      words[p] = (r << 3 | r >> 2) | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2) << 16 | 0xFFu << 24;
    }
    return words;
  }();
  return table;
}

}  // namespace

namespace web {

// An exit from inside a resumed wait would be an error thrown in the page;
// an ended program sleeps instead until the page is left or reloaded.
[[noreturn]] void ParkProgram() {
  for (;;) emscripten_sleep(60 * 60 * 1000);
}

}  // namespace web

namespace {

void TakePageRequests() {
  const int requests = web::PageTakeRequests();
  if (requests & 1) PostUserRequest(kRequestBack);
  if (requests & 2) PostUserRequest(kRequestPause);
}

}  // namespace

void OpenHardware() {}

void CloseHardware() {}

void FlipBuffers(const uint16_t* frame, bool /*waitVsync*/) {
  CopyFrame(lastFrame, frame);
  const uint32_t now = NowMs();
  int volume = 0;
  if (TakeSoundVolumeNote(&volume)) volumeOverlay.Show(volume, now);
  const bool game = ThisProgram().kind == ProgramKind::Game;
  if (game) keysOverlay.Start(now);
  const bool keys = game && keysOverlay.Visible(now);
  const uint16_t* picture = lastFrame;
  if (keys || volumeOverlay.Visible(now)) {
    CopyFrame(overlaid, lastFrame);
    if (keys) keysOverlay.Draw(overlaid);
    if (volumeOverlay.Visible(now)) volumeOverlay.Draw(overlaid);
    picture = overlaid;
  }
  // The page draws the latest frame at the browser's refresh (zv_frame_rgba),
  // so a frame the display never shows is never converted.
  web::PageShow(picture, lastFrame, ++framesShown);
  pollsSincePacing = 0;
}

// The frame period paces the programs; the browser shows the canvas at its
// own refresh.
void WaitVsync() {}

uint32_t ReadTicks() {
  const double ms = web::PageNowMs() - clockStartMs;
  const uint64_t nanoseconds = static_cast<uint64_t>(ms * 1e6);
  // 7,372,800 / 10^9 = 576 / 78125, split so the product cannot overflow.
  return static_cast<uint32_t>((nanoseconds / 78125) * 576 + (nanoseconds % 78125) * 576 / 78125);
}

uint32_t WaitTicks(uint32_t units) {
  const uint32_t start = ReadTicks();
  uint32_t reached;
  while ((reached = TicksElapsed(start)) < units) {
    // Whole milliseconds up to the end, never a spin on the page's thread:
    // the page's timers fire late rather than early, and the frames keep an
    // absolute schedule, so a late wake shortens the next wait.
    Sleep((units - reached + 9) / 10);
  }
  TakePageRequests();
  pollsSincePacing = 0;
  return reached;
}

void LatchButtons() {
  if (pollsSincePacing >= kFreePolls) {
    Sleep(1);
  } else {
    ++pollsSincePacing;
  }
  uint8_t lines[controls::kInputLineCount] = {};
  int16_t pads[kMaxPads * 3] = {};
  const int padCount = web::PageReadInput(lines, pads, kMaxPads);
  latched.reset();
  for (int bit = 0; bit < controls::kInputLineCount; ++bit) {
    if (lines[bit] != 0) latched.set(static_cast<size_t>(bit));
  }
  const bool game = ThisProgram().kind == ProgramKind::Game;
  for (int i = 0; i < padCount && i < kMaxPads; ++i) {
    web::PadState pad;
    pad.buttons = static_cast<uint16_t>(pads[3 * i]);
    pad.x = pads[3 * i + 1];
    pad.y = pads[3 * i + 2];
    web::SetPadLines(pad, game, &latched);
  }
  TakePageRequests();
}

int ButtonDown(int bit) {
  if (bit < 0 || bit >= controls::kInputLineCount) return 0;
  return latched.test(static_cast<size_t>(bit)) ? 1 : 0;
}

// There is no launcher in a page: going back to it ends the program, and the
// page offers to start it again.
void ReturnToLauncher() {
  web::PageProgramEnded(0);
  web::ParkProgram();
}

uint32_t WallClockSeconds() {
  return web::PageSeed();
}

bool TakeCloseRequest() {
  return false;
}

int SoundDeviceOpen() {
  return web::PageOpenSound() ? kSoundHandle : -1;
}

int SoundDeviceWrite(int handle, const void* data, int bytes) {
  if (handle != kSoundHandle || bytes <= 0) return -1;
  return web::PageQueueSound(data, bytes, kSoundBufferBytes);
}

void SoundDeviceClose(int handle) {
  if (handle == kSoundHandle) web::PageCloseSound();
}

// The program's state summary as the headless --state writes it, for the
// page's own checks (the browser test reads the level and the player).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zv_state_json() {
  static char* text = nullptr;
  static size_t size = 0;
  std::free(text);
  text = nullptr;
  std::FILE* out = open_memstream(&text, &size);
  if (out == nullptr) return "{}";
  const ProgramInfo& program = ThisProgram();
  if (program.writeState != nullptr) program.writeState(out);
  std::fclose(out);
  return text != nullptr ? text : "{}";
}

// Whether the replay the page names can be played: 0, or 1 after one line
// on stderr saying why not (which the page shows), as the game's own check.
extern "C" EMSCRIPTEN_KEEPALIVE int zv_check_page_replay() {
  const std::string path = web::PageReplayFile();
  const ProgramInfo& program = ThisProgram();
  if (path.empty() || program.checkReplay == nullptr) return 1;
  return program.checkReplay(path.c_str());
}

// The picture last shown (the frame and its overlays, as PageShow gave it) in
// the canvas's bytes, for the page to draw.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* zv_frame_rgba(const uint16_t* picture) {
  if (picture != lastFrame && picture != overlaid) return rgba;
  const uint32_t* table = RgbaTable();
  for (int i = 0; i < kScreenPixels; ++i) rgba[i] = table[picture[i]];
  return rgba;
}

// Milliseconds the program has held the page's thread since it started,
// the page's drawing left out.
extern "C" EMSCRIPTEN_KEEPALIVE double zv_busy_ms() {
  return busyMs + (web::PageNowMs() - awakeSince);
}

// The page asks what a key does as it goes down, so that it can keep the
// browser from acting on the keys the program takes: it writes the key's
// code name and its symbol, each ending in a zero byte, into this buffer and
// gets an input line, kKeyBack, kKeyFullScreen, or -1 for a key of no use.
constexpr int kKeyNameBytes = 64;
char keyNames[2 * kKeyNameBytes];

extern "C" EMSCRIPTEN_KEEPALIVE char* zv_key_names() {
  return keyNames;
}

extern "C" EMSCRIPTEN_KEEPALIVE int zv_key_action(int alt) {
  keyNames[kKeyNameBytes - 1] = keyNames[2 * kKeyNameBytes - 1] = '\0';
  return web::KeyAction(controls::KeyPress{keyNames, keyNames + kKeyNameBytes, alt != 0});
}
