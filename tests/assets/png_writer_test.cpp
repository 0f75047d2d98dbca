// WritePng: RGB565 in, 8-bit RGB PNG out, and never a half-written file.
#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "assets/png_reader.h"
#include "assets/temp_dir.h"

namespace {

size_t EntriesIn(const std::string& dir) {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    (void)entry;
    ++n;
  }
  return n;
}

TEST(PngWriter, EveryRgb565ValueRoundTripsWithBitReplication) {
  TempDir dir;
  // 256 x 256 pixels hold each of the 65536 values once.
  std::vector<uint16_t> pixels(65536);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(i * 40503u);
  const std::string path = dir.File("all.png");
  ASSERT_TRUE(WritePng(path.c_str(), 256, 256, pixels.data()));

  PngPicture back;
  ASSERT_TRUE(ReadPng(path, &back));
  EXPECT_TRUE(back.fileIsRgb8);
  ASSERT_EQ(back.width, 256);
  ASSERT_EQ(back.height, 256);
  for (int i = 0; i < 65536; ++i) {
    const unsigned v = pixels[static_cast<size_t>(i)];
    const unsigned r = v >> 11, g = (v >> 5) & 63, b = v & 31;
    const uint8_t* p = &back.rgb[static_cast<size_t>(i) * 3];
    ASSERT_EQ(p[0], (r << 3) | (r >> 2)) << i;
    ASSERT_EQ(p[1], (g << 2) | (g >> 4)) << i;
    ASSERT_EQ(p[2], (b << 3) | (b >> 2)) << i;
    ASSERT_EQ(Rgb565At(back, i % 256, i / 256), v) << i;
  }
}

TEST(PngWriter, ReplacesAnExistingFileWhole) {
  TempDir dir;
  const std::string path = dir.File("frame.png");
  ASSERT_TRUE(WriteText(path, std::string(100000, 'x')));
  const uint16_t pixels[6] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
  ASSERT_TRUE(WritePng(path.c_str(), 3, 2, pixels));
  PngPicture back;
  ASSERT_TRUE(ReadPng(path, &back));
  ASSERT_EQ(back.width, 3);
  ASSERT_EQ(back.height, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Rgb565At(back, i % 3, i / 3), pixels[i]);
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0644, 0644u);
}

TEST(PngWriter, FailedWriteReportsFailureAndLeavesNothingBehind) {
  TempDir dir;
  const uint16_t pixel = 0xFFFF;
  // No such folder: nothing can be created.
  EXPECT_FALSE(WritePng(dir.File("missing/frame.png").c_str(), 1, 1, &pixel));
  // The name is taken by a folder: the encoded file cannot be put in place,
  // and its temporary file is removed again.
  ASSERT_EQ(mkdir(dir.File("taken.png").c_str(), 0755), 0);
  EXPECT_FALSE(WritePng(dir.File("taken.png").c_str(), 1, 1, &pixel));
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
  EXPECT_FALSE(WritePng(dir.File("bad.png").c_str(), 0, 1, &pixel));
  EXPECT_FALSE(Exists(dir.File("bad.png")));
}

}  // namespace
