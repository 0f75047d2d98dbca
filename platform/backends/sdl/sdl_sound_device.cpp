// Sound through SDL's queued audio: the program's single thread queues what
// the console's device would have taken, so nothing runs in a callback.
#include <SDL.h>

#include <cstdio>

#include "platform/backends/sdl/audio_queue.h"
#include "platform/program.h"
#include "platform/sound_device.h"

namespace {

int NoSound(const char* what) {
  std::fprintf(stderr, "%s: %s: %s\n", ThisProgram().name, what, SDL_GetError());
  return -1;
}

}  // namespace

int SoundDeviceOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return NoSound("no sound output");
  SDL_AudioSpec wanted{};
  wanted.freq = 22050;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = 2;
  wanted.samples = 512;
  wanted.callback = nullptr;
  // SDL converts when the card wants another rate or format.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    const int result = NoSound("cannot open the sound output");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return result;
  }
  SDL_PauseAudioDevice(device, 0);
  return static_cast<int>(device);
}

int SoundDeviceWrite(int handle, const void* data, int bytes) {
  if (handle < 0) return -1;
  const auto device = static_cast<SDL_AudioDeviceID>(handle);
  const int take = desktop::QueuedBytesAccepted(SDL_GetQueuedAudioSize(device), bytes);
  if (take <= 0) return 0;
  if (SDL_QueueAudio(device, data, static_cast<Uint32>(take)) != 0) return -1;
  return take;
}

void SoundDeviceClose(int handle) {
  if (handle < 0) return;
  SDL_CloseAudioDevice(static_cast<SDL_AudioDeviceID>(handle));
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
