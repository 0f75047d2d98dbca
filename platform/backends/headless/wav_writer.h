// Records the bytes the sound device took as a WAV file: PCM, 16-bit
// little-endian, stereo, 22050 frames per second.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backends/headless/replacing_file.h"

namespace headless {

class CWavWriter {
 public:
  // Starts the file with a header whose sizes Finish fills in.
  bool Open(const std::string& path);
  bool IsOpen() const { return opened; }
  void Append(const void* data, int bytes);
  // Fixes up the header and puts the file in place; false on any failure.
  bool Finish();

 private:
  CReplacingFile out;
  bool opened = false;
  bool failed = false;
  uint64_t dataBytes = 0;
};

}  // namespace headless
