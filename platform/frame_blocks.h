// Whole-frame clear and copy as the console does them: 4800 moves of 32
// bytes. Every back end uses these, so a frame costs the same instructions
// everywhere (a libc memset may count each byte under an instruction counter).
//
// Frames are at least 4-byte aligned (the back buffer, the display buffers).
// A block is eight words moved as one: on the console's ARM920T one ldm and
// one stm of eight registers, which the compiler does not form by itself (it
// stops at four, or calls memset and memcpy per block); elsewhere a plain
// 32-byte structure copy, which compilers turn into vector moves.
#pragma once

#include <cstdint>

#include "platform/hardware.h"

constexpr int kFrameBlockBytes = 32;
constexpr int kFrameBlocks = kScreenPixels * 2 / kFrameBlockBytes;  // 4800

// may_alias: the frames are arrays of uint16_t.
struct __attribute__((may_alias)) FrameBlock {
  uint32_t words[kFrameBlockBytes / 4];
};

inline void ClearFrameBlocks(uint16_t* frame) {
#if defined(__arm__) && !defined(__thumb__)
  auto* to = reinterpret_cast<FrameBlock*>(frame);
  int blocks = kFrameBlocks;
  __asm__ __volatile__(
      "mov r3, #0\n\tmov r4, #0\n\tmov r5, #0\n\tmov r6, #0\n\t"
      "mov r7, #0\n\tmov r8, #0\n\tmov r10, #0\n\tmov r12, #0\n"
      "1:\n\t"
      "stmia %[to]!, {r3, r4, r5, r6, r7, r8, r10, r12}\n\t"
      "subs %[blocks], %[blocks], #1\n\t"
      "bne 1b"
      : [to] "+r"(to), [blocks] "+r"(blocks)
      :
      : "r3", "r4", "r5", "r6", "r7", "r8", "r10", "r12", "cc", "memory");
#else
  auto* to = reinterpret_cast<FrameBlock*>(frame);
  const FrameBlock zero = {};
  for (int i = 0; i < kFrameBlocks; ++i) to[i] = zero;
#endif
}

inline void CopyFrameBlocks(uint16_t* destination, const uint16_t* source) {
#if defined(__arm__) && !defined(__thumb__)
  auto* to = reinterpret_cast<FrameBlock*>(destination);
  const auto* from = reinterpret_cast<const FrameBlock*>(source);
  int blocks = kFrameBlocks;
  __asm__ __volatile__(
      "1:\n\t"
      "ldmia %[from]!, {r3, r4, r5, r6, r7, r8, r10, r12}\n\t"
      "stmia %[to]!, {r3, r4, r5, r6, r7, r8, r10, r12}\n\t"
      "subs %[blocks], %[blocks], #1\n\t"
      "bne 1b"
      : [to] "+r"(to), [from] "+r"(from), [blocks] "+r"(blocks)
      :
      : "r3", "r4", "r5", "r6", "r7", "r8", "r10", "r12", "cc", "memory");
#else
  auto* to = reinterpret_cast<FrameBlock*>(destination);
  const auto* from = reinterpret_cast<const FrameBlock*>(source);
  for (int i = 0; i < kFrameBlocks; ++i) to[i] = from[i];
#endif
}
