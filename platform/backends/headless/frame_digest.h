// Digests of presented frames, one line per frame, so that two builds (the
// host's and the ARM one, which has no PNG writer) can be compared frame by
// frame without storing the frames.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backends/headless/replacing_file.h"

namespace headless {

// 64-bit FNV-1a over the frame taken as 32-bit words of two pixels, the
// left pixel in the low half, so the result is the same on every machine.
uint64_t FrameDigest(const uint16_t* pixels, int count);

// Writes "NNNNNN DIGEST" lines: the frame's number (from 1) and its digest
// in 16 hex digits.
class CDigestWriter {
 public:
  bool Open(const std::string& path);
  bool IsOpen() const { return opened; }
  void Append(uint32_t frameNumber, const uint16_t* pixels, int count);
  // Puts the file in place; false on any failure.
  bool Finish();

 private:
  CReplacingFile out;
  bool opened = false;
  bool failed = false;
};

}  // namespace headless
