/*
 * Tests CWavWriter, which gathers raw sample bytes and writes them on Finish under a 44-byte PCM
 * WAVE header. The file appears on disk only once Finish is called. The helpers read the result
 * back and decode its little-endian fields, so each header field can be checked at its offset.
 */
#include "platform/backends/headless/wav_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "headless/temp_dir.h"

namespace headless {
namespace {

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

uint32_t Get32(const std::vector<unsigned char>& bytes, std::size_t at) {
  // Fields are little-endian. The top byte is cast to uint32_t before the shift by 24, because a
  // promoted int could overflow into its sign bit.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

uint16_t Get16(const std::vector<unsigned char>& bytes, std::size_t at) {
  return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

TEST(WavWriterTest, RecordsTheBytesUnderAHeaderWithTheirSize) {
  TempDir dir;
  const std::string path = dir.File("sound.wav");
  CWavWriter wav;
  ASSERT_TRUE(wav.Open(path));
  EXPECT_FALSE(std::filesystem::exists(path)) << "the file appears only when finished";
  const unsigned char first[] = {1, 2, 3, 4, 5, 6, 7, 8};
  const unsigned char second[] = {0xFF, 0x7F, 0x00, 0x80};
  wav.Append(first, sizeof first);
  wav.Append(second, sizeof second);
  ASSERT_TRUE(wav.Finish());
  // Exactly one entry in the folder means no temporary file is left beside sound.wav.
  EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(dir.Path()), {}));

  const std::vector<unsigned char> bytes = ReadAll(path);
  // 44 header bytes plus the 8 + 4 bytes appended.
  ASSERT_EQ(44u + 12, bytes.size());
  EXPECT_EQ("RIFF", std::string(bytes.begin(), bytes.begin() + 4));
  // The RIFF size counts everything after its first 8 bytes, so here 56 - 8 = 48.
  EXPECT_EQ(bytes.size() - 8, Get32(bytes, 4));
  EXPECT_EQ("WAVEfmt ", std::string(bytes.begin() + 8, bytes.begin() + 16));
  EXPECT_EQ(16u, Get32(bytes, 16));
  EXPECT_EQ(1, Get16(bytes, 20));       // PCM
  EXPECT_EQ(2, Get16(bytes, 22));       // stereo
  EXPECT_EQ(22050u, Get32(bytes, 24));  // frames per second
  // 22050 frames * 4 bytes per frame = 88200 bytes per second.
  EXPECT_EQ(88200u, Get32(bytes, 28));  // bytes per second
  EXPECT_EQ(4, Get16(bytes, 32));       // bytes per frame
  EXPECT_EQ(16, Get16(bytes, 34));      // bits per sample
  EXPECT_EQ("data", std::string(bytes.begin() + 36, bytes.begin() + 40));
  EXPECT_EQ(12u, Get32(bytes, 40));
  EXPECT_EQ(std::vector<unsigned char>({1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0x7F, 0x00, 0x80}),
            std::vector<unsigned char>(bytes.begin() + 44, bytes.end()));
}

TEST(WavWriterTest, AnUnwritablePlaceIsReportedAndLeavesNothing) {
  TempDir dir;
  CWavWriter wav;
  // The parent folder does not exist, so Open fails. Finish then also reports failure and creates
  // nothing.
  EXPECT_FALSE(wav.Open(dir.File("missing/sound.wav")));
  EXPECT_FALSE(wav.Finish());
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
}  // namespace headless
