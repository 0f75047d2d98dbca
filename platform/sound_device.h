// The sound output every back end provides: 22050 stereo frames per second,
// signed 16-bit little-endian samples, two fragments of 8192 bytes, and
// writes that never block.
#pragma once

// Opens and configures the device. Returns a handle >= 0, or a negative
// value when the device cannot be opened.
int SoundDeviceOpen();
// Offers bytes to the device without waiting. Returns the number of bytes it
// took; 0 or less when it took nothing (full, or an error).
int SoundDeviceWrite(int handle, const void* data, int bytes);
// Closes the device; a negative handle is ignored.
void SoundDeviceClose(int handle);
