// zv-assets: the review tool, run as a person runs it.
#include <gtest/gtest.h>

#include <cstdio>

#include "assets/png_reader.h"
#include "assets/temp_dir.h"
#include "platform/image.h"

namespace {

int RunTool(const std::string& arguments, const TempDir& dir) {
  return RunCommand(Quoted(ZV_ASSETS_PATH) + " " + arguments + " 2> " +
                    Quoted(dir.File("stderr.txt")));
}

TEST(ZvAssets, ImagesWritesEveryImageOneToOne) {
  TempDir dir;
  const std::string out = dir.File("images");
  ASSERT_EQ(RunTool("images -o " + Quoted(out), dir), 0) << ReadText(dir.File("stderr.txt"));
  for (int index = 0; index < kImageCount; ++index) {
    SCOPED_TRACE(index);
    char name[32];
    std::snprintf(name, sizeof name, "/image-%03d.png", index);
    PngPicture picture;
    ASSERT_TRUE(ReadPng(out + name, &picture));
    const Image& image = *kImageTable[index];
    ASSERT_EQ(picture.width, image.width);
    ASSERT_EQ(picture.height, image.height);
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        ASSERT_EQ(Rgb565At(picture, x, y), image.pixels[y * image.width + x]) << x << "," << y;
      }
    }
  }
}

TEST(ZvAssets, SheetShowsTheTitlePictureAndTheEnlargedImages) {
  TempDir dir;
  const std::string out = dir.File("sheet.png");
  ASSERT_EQ(RunTool("sheet -o " + Quoted(out), dir), 0) << ReadText(dir.File("stderr.txt"));
  PngPicture sheet;
  ASSERT_TRUE(ReadPng(out, &sheet));
  ASSERT_GE(sheet.width, 320);
  ASSERT_GE(sheet.height, 240);
  // The player's ship (image 46) appears enlarged three times somewhere.
  const Image& ship = *kImageTable[46];
  bool found = false;
  for (int y = 0; y + 24 <= sheet.height && !found; ++y) {
    for (int x = 0; x + 24 <= sheet.width && !found; ++x) {
      bool match = true;
      for (int k = 0; k < 64 && match; ++k) {
        const int cx = k % 8, cy = k / 8;
        for (int d = 0; d < 9 && match; ++d) {
          match = Rgb565At(sheet, x + cx * 3 + d % 3, y + cy * 3 + d / 3) == ship.pixels[k];
        }
      }
      found = match;
    }
  }
  EXPECT_TRUE(found);
}

TEST(ZvAssets, RefusesBadArgumentsAndReportsWriteFailures) {
  TempDir dir;
  for (const char* arguments :
       {"", "sheet", "sheet out.png", "images -x ", "paint -o x", "sheet -o", "images -o a b"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(RunTool(arguments, dir), 2);
    EXPECT_NE(ReadText(dir.File("stderr.txt")).find("usage"), std::string::npos);
  }
  EXPECT_EQ(RunTool("sheet -o " + Quoted(dir.File("missing/sheet.png")), dir), 1);
  EXPECT_EQ(RunTool("images -o " + Quoted(dir.File("missing/deeper")), dir), 1);
  EXPECT_FALSE(Exists(dir.File("missing")));
}

}  // namespace
