// SHA-256, to name a levels file by its contents in a recorded game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using Sha256Digest = std::array<uint8_t, 32>;

class CSha256 {
 public:
  CSha256();
  void Add(const void* data, std::size_t size);
  Sha256Digest Finish();

 private:
  void Block(const uint8_t* block);

  uint32_t h[8];
  uint8_t pending[64];
  std::size_t pendingSize = 0;
  uint64_t total = 0;
};

Sha256Digest Sha256(const void* data, std::size_t size);
// 64 lower-case hexadecimal digits.
std::string DigestText(const Sha256Digest& digest);
