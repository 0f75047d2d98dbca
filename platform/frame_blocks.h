// Whole-frame clear and copy as the console does them: 4800 moves of 32
// bytes. Every back end uses these, so a frame costs the same instructions
// everywhere (a libc memset may count each byte under an instruction counter).
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/hardware.h"

constexpr int kFrameBlockBytes = 32;
constexpr int kFrameBlocks = kScreenPixels * 2 / kFrameBlockBytes;  // 4800

inline void ClearFrameBlocks(uint16_t* frame) {
  auto* bytes = reinterpret_cast<unsigned char*>(frame);
  for (int i = 0; i < kFrameBlocks; ++i) {
    std::memset(bytes + i * kFrameBlockBytes, 0, kFrameBlockBytes);
  }
}

inline void CopyFrameBlocks(uint16_t* destination, const uint16_t* source) {
  auto* to = reinterpret_cast<unsigned char*>(destination);
  const auto* from = reinterpret_cast<const unsigned char*>(source);
  for (int i = 0; i < kFrameBlocks; ++i) {
    std::memcpy(to + i * kFrameBlockBytes, from + i * kFrameBlockBytes, kFrameBlockBytes);
  }
}
