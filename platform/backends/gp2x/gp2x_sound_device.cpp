// The console's OSS sound device, opened non-blocking so the single-threaded
// loop never waits for audio.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/soundcard.h>
#include <unistd.h>

#include "platform/sound_device.h"

int SoundDeviceOpen() {
  const int device = open("/dev/dsp", O_WRONLY);
  if (device < 0) return device;
  // The device takes what it can of each setting; the mixer copes either way.
  int value = 22050;
  ioctl(device, SNDCTL_DSP_SPEED, &value);
  value = AFMT_S16_LE;
  ioctl(device, SNDCTL_DSP_SETFMT, &value);
  value = 1;
  ioctl(device, SNDCTL_DSP_STEREO, &value);
  value = 0x2000D;  // two fragments of 2^13 bytes
  ioctl(device, SNDCTL_DSP_SETFRAGMENT, &value);
  value = 1;
  ioctl(device, FIONBIO, &value);
  return device;
}

int SoundDeviceWrite(int handle, const void* data, int bytes) {
  if (handle < 0 || bytes <= 0) return 0;
  return static_cast<int>(write(handle, data, static_cast<size_t>(bytes)));
}

void SoundDeviceClose(int handle) {
  if (handle >= 0) close(handle);
}
