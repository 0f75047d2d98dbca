// The built-in sounds written out as WAV files, for listening to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A complete mono 16-bit WAV file of the samples.
std::vector<uint8_t> MonoWav(const int16_t* samples, int32_t count, int32_t rate);

// zv-assets sounds -o DIR: DIR/sound-00.wav ... sound-21.wav. Returns the
// exit status.
int WriteSounds(const std::string& output);
