/*
 * Writes a 44-byte WAV header with zero sizes on Open, appends raw sample bytes, and on Finish
 * seeks back to rewrite the header with the real data size before committing the replacing file. A
 * short write or an oversized total sets a sticky failure flag; after that, appends are ignored
 * and Finish abandons the file.
 */
#include "platform/backends/headless/wav_writer.h"

#include <algorithm>
#include <cstdio>

namespace headless {

namespace {

constexpr uint32_t kSampleRate = 22050;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint32_t kHeaderBytes = 44;
// The RIFF sizes are 32-bit; keep the data chunk within them.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderBytes;

void Put16(unsigned char* at, uint32_t value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* at, uint32_t value) {
  Put16(at, value);
  Put16(at + 2, value >> 16);
}

void MakeHeader(unsigned char* header, uint32_t dataBytes) {
  const uint16_t blockAlign = kChannels * kBitsPerSample / 8;
  std::copy_n("RIFF", 4, header);
  // The RIFF size counts everything after its own tag and size field, so 1000 data bytes give
  // 1036.
  Put32(header + 4, dataBytes + kHeaderBytes - 8);
  std::copy_n("WAVEfmt ", 8, header + 8);
  Put32(header + 16, 16);
  Put16(header + 20, 1);  // PCM
  Put16(header + 22, kChannels);
  Put32(header + 24, kSampleRate);
  // The byte rate is 22050 frames times the 4-byte block, 88200.
  Put32(header + 28, kSampleRate * blockAlign);
  Put16(header + 32, blockAlign);
  Put16(header + 34, kBitsPerSample);
  std::copy_n("data", 4, header + 36);
  Put32(header + 40, dataBytes);
}

}  // namespace

bool CWavWriter::Open(const std::string& path) {
  if (!out.Open(path)) return false;
  unsigned char header[kHeaderBytes];
  MakeHeader(header, 0);
  opened = true;
  failed = std::fwrite(header, 1, sizeof header, out.File()) != sizeof header;
  dataBytes = 0;
  return !failed;
}

void CWavWriter::Append(const void* data, int bytes) {
  if (!opened || failed || bytes <= 0) return;
  // Checked before writing, so the total always fits the 32-bit size that Finish casts it to.
  if (dataBytes + uint64_t(bytes) > kMaxDataBytes) {
    failed = true;
    return;
  }
  failed = std::fwrite(data, 1, size_t(bytes), out.File()) != size_t(bytes);
  dataBytes += uint64_t(bytes);
}

bool CWavWriter::Finish() {
  if (!opened) return false;
  opened = false;
  unsigned char header[kHeaderBytes];
  MakeHeader(header, static_cast<uint32_t>(dataBytes));
  if (failed || std::fseek(out.File(), 0, SEEK_SET) != 0 ||
      std::fwrite(header, 1, sizeof header, out.File()) != sizeof header) {
    out.Abandon();
    return false;
  }
  return out.Commit();
}

}  // namespace headless
