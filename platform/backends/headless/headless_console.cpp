// The virtual console: the hardware and sound device operations for the
// headless executables and the unit tests, and the end of a headless run.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/backends/headless/frame_digest.h"
#include "platform/backends/headless/headless.h"
#include "platform/backends/headless/headless_run.h"
#include "platform/backends/headless/virtual_clock.h"
#include "platform/backends/headless/virtual_display.h"
#include "platform/backends/headless/virtual_sound_device.h"
#include "platform/backends/headless/wav_writer.h"
#include "platform/hardware.h"
#include "platform/png_writer.h"
#include "platform/program.h"
#include "platform/sound_device.h"
#include "platform/ticks.h"

namespace headless {

namespace {

// SoundDeviceOpen gives out only this handle, and SoundDeviceWrite and SoundDeviceClose ignore any
// other value.
constexpr int kSoundHandle = 3;
// Every button array has this size. SetButton and ButtonDown ignore bits outside 0 to 255.
constexpr int kButtonLines = 256;

// The whole virtual console lives in one static object that the free functions below read and
// change, so unit tests and a headless run go through the same state.
struct Console {
  bool running = false;  // a headless run (main) rather than a unit test
  // EndRun sets this the first time it is called, so a second call made while outputs are being
  // written exits at once.
  bool ending = false;
  RunOptions options;

  CVirtualClock clock;
  CVirtualDisplay display;
  CVirtualSoundDevice sound;
  bool soundAvailable = true;
  CWavWriter wav;
  CDigestWriter digests;

  // The buttons a test holds, those the current script step holds, and what
  // ButtonDown reports: either of the two.
  bool manualHeld[kButtonLines] = {};
  // HoldStep, SetButton and ReleaseAllButtons each keep held as the union of this array and
  // manualHeld.
  bool stepHeld[kButtonLines] = {};
  bool held[kButtonLines] = {};
  std::unique_ptr<ButtonScriptReader> script;
  ButtonStep step;
  // The number of polls left on the current step. When it is zero, the next LatchButtons reads a
  // new step.
  uint64_t pollsLeftInStep = 0;

  InputSource inputSource = nullptr;
  void* inputContext = nullptr;

  // Buffer for frame file names. BeginRun sizes it to the folder's length plus room for the file
  // name.
  std::vector<char> dumpPath;
  uint32_t launcherReturns = 0;
};

Console console;

// The script's buttons are replaced as a whole, then every held bit is recomputed, so buttons a
// test holds stay down across steps.
void HoldStep(const ButtonStep& step) {
  std::memset(console.stepHeld, 0, sizeof console.stepHeld);
  for (int bit : step.bits) console.stepHeld[bit] = true;
  for (int bit = 0; bit < kButtonLines; ++bit) {
    console.held[bit] = console.stepHeld[bit] || console.manualHeld[bit];
  }
}

// Frame 7 goes to DIR/frame-000007.png. A failed write ends the run with status 2.
void DumpFrame(uint32_t number) {
  std::snprintf(console.dumpPath.data(), console.dumpPath.size(), "%s/frame-%06u.png",
                console.options.dumpDir.c_str(), static_cast<unsigned>(number));
  if (!WritePng(console.dumpPath.data(), kScreenWidth, kScreenHeight, console.display.Shown())) {
    std::fprintf(stderr, "headless: cannot write %s: %s\n", console.dumpPath.data(),
                 std::strerror(errno));
    EndRun(2);
  }
}

// A program without writeState still gets a one-line JSON object that names it.
bool WriteStateFile(const std::string& path) {
  const ProgramInfo& program = ThisProgram();
  return WriteReplacing(path, [&program](std::FILE* out) {
    if (program.writeState != nullptr) {
      program.writeState(out);
    } else {
      std::fprintf(out, "{\"program\": \"%s\"}\n", program.name);
    }
  });
}

}  // namespace

// The script is not read here; its first step is taken at the first poll of the input.
bool BeginRun(const RunOptions& options, std::unique_ptr<ButtonScriptReader> script,
              std::string* error) {
  console.running = true;
  console.options = options;
  console.script = std::move(script);
  console.pollsLeftInStep = 0;
  console.soundAvailable = !options.noSound;
  console.clock.SetRealtime(options.realtime);
  if (!options.dumpDir.empty()) {
    // The 32 extra bytes hold '/frame-', up to ten digits of a 32-bit number, '.png' and the
    // terminator, which is 22 at most.
    console.dumpPath.assign(options.dumpDir.size() + 32, '\0');
  }
  if (!options.audioPath.empty() && !console.wav.Open(options.audioPath)) {
    *error = "cannot write " + options.audioPath + ": " + std::strerror(errno);
    return false;
  }
  if (!options.digestPath.empty() && !console.digests.Open(options.digestPath)) {
    *error = "cannot write " + options.digestPath + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void EndRun(int status) {
  // When something called from the writes below reaches EndRun again, the process exits with 2
  // directly.
  if (console.ending) std::_Exit(2);  // an output failed while it was being written
  console.ending = true;
  bool good = true;
  const std::string& statePath = console.options.statePath;
  // Each output is tried even when an earlier one failed, so every failure gets its own message.
  if (!statePath.empty() && !WriteStateFile(statePath)) {
    std::fprintf(stderr, "headless: cannot write %s: %s\n", statePath.c_str(),
                 std::strerror(errno));
    good = false;
  }
  if (console.wav.IsOpen() && !console.wav.Finish()) {
    std::fprintf(stderr, "headless: cannot write %s: %s\n", console.options.audioPath.c_str(),
                 std::strerror(errno));
    good = false;
  }
  if (console.digests.IsOpen() && !console.digests.Finish()) {
    std::fprintf(stderr, "headless: cannot write %s: %s\n", console.options.digestPath.c_str(),
                 std::strerror(errno));
    good = false;
  }
  std::fflush(stdout);
  // Whatever status the program gave is replaced by 2 when any output failed.
  std::exit(good ? status : 2);
}

void SetButton(int bit, bool held) {
  if (bit < 0 || bit >= kButtonLines) return;
  // Only the test's own layer changes, so a button the current script step holds stays down after
  // SetButton(bit, false).
  console.manualHeld[bit] = held;
  console.held[bit] = held || console.stepHeld[bit];
}

void SetInputSource(InputSource source, void* context) {
  console.inputSource = source;
  console.inputContext = context;
}

void ReleaseAllButtons() {
  std::memset(console.manualHeld, 0, sizeof console.manualHeld);
  // Every button a test held is dropped, but the current step's buttons stay held.
  std::memcpy(console.held, console.stepHeld, sizeof console.held);
}

uint32_t Counter() {
  return console.clock.ReadCounter();
}
void SetCounter(uint32_t counts) {
  console.clock.SetCounter(counts);
}

uint32_t FramesShown() {
  return console.display.FramesShown();
}
const uint16_t* LastFrame() {
  return console.display.Shown();
}
int LastFrameBuffer() {
  return console.display.ShownBuffer();
}

uint64_t SoundBytesAccepted() {
  return console.sound.BytesAccepted();
}
void SetSoundAvailable(bool available) {
  console.soundAvailable = available;
}

uint32_t LauncherReturns() {
  return console.launcherReturns;
}

}  // namespace headless

using headless::console;

void OpenHardware() {}

void CloseHardware() {}

void FlipBuffers(const uint16_t* frame, bool waitVsync) {
  // The frame is shown and the vsync wait is done even in unit tests, so the virtual clock moves
  // there too. Digests, dumps and the frame limit apply only to a headless run.
  console.display.Flip(frame);
  if (waitVsync) console.clock.WaitVsync();
  if (!console.running) return;
  const uint32_t number = console.display.FramesShown();
  console.digests.Append(number, console.display.Shown(), kScreenPixels);
  // With --dump-every 3, frames 3, 6, 9 and so on are written. ParseRunOptions refuses 0, which
  // would otherwise divide by zero here.
  if (!console.options.dumpDir.empty() && number % console.options.dumpEvery == 0) {
    headless::DumpFrame(number);
  }
  // With --frames 100, the run ends right after the hundredth frame has been digested and dumped.
  if (console.options.frames != 0 && number >= console.options.frames) headless::EndRun(0);
}

void WaitVsync() {
  console.clock.WaitVsync();
}

uint32_t ReadTicks() {
  return console.clock.ReadCounter();
}

uint32_t WaitTicks(uint32_t units) {
  return console.clock.WaitTicks(units);
}

void LatchButtons() {
  // The input source runs first, so buttons it sets with SetButton are already in place when the
  // program reads them.
  if (console.inputSource != nullptr) console.inputSource(console.inputContext);
  if (!console.script) return;
  if (console.pollsLeftInStep == 0) {
    headless::ButtonStep& step = console.step;
    // The loop skips steps with a count of 0, so the line '0 A' never holds A.
    do {
      if (!console.script->Next(&step)) {
        const std::vector<headless::ScriptError>& errors = console.script->Errors();
        // A script that simply ran out ends the run with 0. EndRun never returns, so the printing
        // below happens only for a bad script or a failed read.
        if (errors.empty() && !console.script->ReadFailed()) headless::EndRun(0);
        headless::PrintScriptErrors(stderr, console.options.inputPath, errors);
        if (console.script->ReadFailed()) {
          std::fprintf(stderr, "headless: cannot read button script %s\n",
                       console.options.inputPath.c_str());
        }
        headless::EndRun(2);
      }
    } while (step.count == 0);
    headless::HoldStep(step);
    // The count includes this poll, which the decrement just below uses up. So '3 A' holds A for
    // this poll and the next two, and the fourth poll reads a new step.
    console.pollsLeftInStep = step.count;
  }
  --console.pollsLeftInStep;
}

int ButtonDown(int bit) {
  if (bit < 0 || bit >= headless::kButtonLines) return 0;
  return console.held[bit] ? 1 : 0;
}

void ReturnToLauncher() {
  // In a headless run the run ends here with status 0; in a unit test the call is counted and
  // returns.
  if (console.running) headless::EndRun(0);
  ++console.launcherReturns;
}

uint32_t WallClockSeconds() {
  // The program's wall clock is fixed to --seed, so runs with the same seed see the same seconds.
  return console.options.seed;
}

bool TakeCloseRequest() {
  // A headless run never gets a close request.
  return false;
}

int SoundDeviceOpen() {
  // Under --no-sound or SetSoundAvailable(false), opening fails with ENODEV, so the program takes
  // its no-sound path.
  if (!console.soundAvailable) {
    errno = ENODEV;  // as for a console whose sound device is missing
    return -1;
  }
  console.sound.Open(console.clock.Now());
  return headless::kSoundHandle;
}

int SoundDeviceWrite(int handle, const void* data, int bytes) {
  if (handle != headless::kSoundHandle || !console.sound.IsOpen()) return -1;
  const int taken = console.sound.Write(console.clock.Now(), bytes);
  // Only the first taken bytes of data, the ones the virtual device accepted, are added to the WAV
  // file.
  if (taken > 0) console.wav.Append(data, taken);
  return taken;
}

void SoundDeviceClose(int handle) {
  if (handle == headless::kSoundHandle) console.sound.Close();
}
