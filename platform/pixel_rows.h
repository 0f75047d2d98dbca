// Pixels moved a word at a time. CopyPixelRow8 copies one 8-pixel sprite row
// (16 bytes) into the frame, the move the walls and sprites are made of.
//
// On the console's ARM920T the compiler turns a 16-byte memcpy between
// halfword-aligned pointers into a library call per row; pictures' pixels
// are word-aligned (they follow the 12-byte Image header), so the row is
// moved as four words: straight when the frame position is word-aligned too
// (an even column), and shifted by a halfword when it is not. Elsewhere a
// 16-byte memcpy is one vector move.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__arm__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define ZV_WORD_PIXEL_ROWS 1
#else
#define ZV_WORD_PIXEL_ROWS 0
#endif

// Two neighbouring pixels read or written as one word, the first at a
// word-aligned address. may_alias: the rows are arrays of uint16_t.
typedef uint32_t __attribute__((may_alias)) PixelPair;

inline void CopyPixelRow8(uint16_t* to, const uint16_t* from) {
#if ZV_WORD_PIXEL_ROWS
  const uintptr_t fromAddress = reinterpret_cast<uintptr_t>(from);
  const uintptr_t toAddress = reinterpret_cast<uintptr_t>(to);
  if ((fromAddress & 3u) == 0) {
    const PixelPair* source = reinterpret_cast<const PixelPair*>(from);
    const uint32_t a = source[0], b = source[1], c = source[2], d = source[3];
    if ((toAddress & 3u) == 0) {
      PixelPair* target = reinterpret_cast<PixelPair*>(to);
      target[0] = a;
      target[1] = b;
      target[2] = c;
      target[3] = d;
      return;
    }
    if ((toAddress & 1u) == 0) {
      // Pixel 0 alone, pixels 1..6 as three word-aligned pairs, pixel 7 alone.
      PixelPair* target = reinterpret_cast<PixelPair*>(to + 1);
      to[0] = static_cast<uint16_t>(a);
      target[0] = (a >> 16) | (b << 16);
      target[1] = (b >> 16) | (c << 16);
      target[2] = (c >> 16) | (d << 16);
      to[7] = static_cast<uint16_t>(d >> 16);
      return;
    }
  }
#endif
  std::memcpy(to, from, 8 * sizeof(uint16_t));
}

// ROWS rows of 8 pixels from a picture into the frame (ROW_PITCH pixels
// apart there): the alignment is looked at once for the whole block.
inline void CopyPixelRows8(uint16_t* to, int rowPitch, const uint16_t* from, int rows) {
#if ZV_WORD_PIXEL_ROWS
  if (rows > 0 &&
      ((reinterpret_cast<uintptr_t>(from) | reinterpret_cast<uintptr_t>(to)) & 3u) == 0) {
#if !defined(__thumb__)
    // One four-register ldm and stm per row, which the compiler does not
    // pair up by itself.
    const int pitchBytes = rowPitch * static_cast<int>(sizeof(uint16_t));
    __asm__ __volatile__(
        "1:\n\t"
        "ldmia %[from]!, {r3, r4, r5, r6}\n\t"
        "stmia %[to], {r3, r4, r5, r6}\n\t"
        "add %[to], %[to], %[pitch]\n\t"
        "subs %[rows], %[rows], #1\n\t"
        "bne 1b"
        : [to] "+r"(to), [from] "+r"(from), [rows] "+r"(rows)
        : [pitch] "r"(pitchBytes)
        : "r3", "r4", "r5", "r6", "cc", "memory");
#else
    const PixelPair* source = reinterpret_cast<const PixelPair*>(from);
    for (int row = 0; row < rows; ++row, to += rowPitch, source += 4) {
      PixelPair* target = reinterpret_cast<PixelPair*>(to);
      const uint32_t a = source[0], b = source[1], c = source[2], d = source[3];
      target[0] = a;
      target[1] = b;
      target[2] = c;
      target[3] = d;
    }
#endif
    return;
  }
#endif
  for (int row = 0; row < rows; ++row, to += rowPitch, from += 8) CopyPixelRow8(to, from);
}
