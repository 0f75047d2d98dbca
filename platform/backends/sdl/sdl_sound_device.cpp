// Sound through SDL's queued audio: the program's single thread queues what
// the console's device would have taken, so nothing runs in a callback.
// Without a sound card the game plays silent rather than not at all.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/backends/sdl/audio_queue.h"
#include "platform/backends/sdl/silent_output.h"
#include "platform/hardware.h"
#include "platform/program.h"
#include "platform/sound_device.h"

namespace {

// SDL device ids start at 2; this one stands for the silent output.
constexpr int kSilentHandle = 0;

desktop::SilentOutput silent;

// The sound libraries SDL tries print their own complaints when there is no
// card; the user gets one line of ours instead.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
    if (sink >= 0) close(sink);
  }
  ~QuietStderr() {
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved = -1;
};

int PlaySilent(const char* error) {
  std::fprintf(stderr,
               "%s: no sound output (%s): playing silent; for sound, connect or enable a sound "
               "device (PipeWire, PulseAudio or ALSA) and start the game again\n",
               ThisProgram().name, error);
  return kSilentHandle;
}

}  // namespace

int SoundDeviceOpen() {
  SDL_AudioDeviceID device = 0;
  std::string error;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec wanted{};
      wanted.freq = 22050;
      wanted.format = AUDIO_S16LSB;
      wanted.channels = 2;
      wanted.samples = 512;
      wanted.callback = nullptr;
      // SDL converts when the card wants another rate or format.
      device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    }
    if (device == 0) {
      error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (device == 0) return PlaySilent(error.c_str());
  SDL_PauseAudioDevice(device, 0);
  return static_cast<int>(device);
}

int SoundDeviceWrite(int handle, const void* data, int bytes) {
  if (handle < 0) return -1;
  if (handle == kSilentHandle) {
    const int take = desktop::QueuedBytesAccepted(silent.Queued(ReadTicks()), bytes);
    if (take > 0) silent.Add(static_cast<uint32_t>(take));
    return take;
  }
  const auto device = static_cast<SDL_AudioDeviceID>(handle);
  const int take = desktop::QueuedBytesAccepted(SDL_GetQueuedAudioSize(device), bytes);
  if (take <= 0) return 0;
  if (SDL_QueueAudio(device, data, static_cast<Uint32>(take)) != 0) return -1;
  return take;
}

void SoundDeviceClose(int handle) {
  if (handle < 0 || handle == kSilentHandle) return;
  SDL_CloseAudioDevice(static_cast<SDL_AudioDeviceID>(handle));
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
