// The compiled image table: what the game's code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/image.h"

namespace {

bool SamePicture(const Image& a, const Image& b) {
  return a.width == b.width && a.height == b.height &&
         std::equal(a.pixels, a.pixels + a.width * a.height, b.pixels);
}

TEST(ImageTable, HoldsEveryImageWithItsSizeAndPixelsRightAfterTheRecord) {
  for (int index = 0; index < kImageCount; ++index) {
    SCOPED_TRACE(index);
    const Image* image = kImageTable[index];
    ASSERT_NE(image, nullptr);
    int width = 8, height = 8;
    if (index == 0 || index == 2) height = 2;
    if (index == 1 || index == 3) width = 2;
    if (index == 4) width = 320, height = 240;
    EXPECT_EQ(image->width, width);
    EXPECT_EQ(image->height, height);
    EXPECT_EQ(image->pixels, reinterpret_cast<const uint16_t*>(image + 1));
  }
}

TEST(ImageTable, EveryFacingAndFrameHasItsOwnPicture) {
  // First index of each run of four facings (left, up, right, down).
  const int runs[] = {0,  5,  9,  13, 17, 21, 34, 38, 42, 46,  50, 57,
                      61, 69, 73, 77, 81, 85, 89, 93, 97, 101, 105};
  for (int first : runs) {
    for (int a = first; a < first + 4; ++a) {
      for (int b = a + 1; b < first + 4; ++b) {
        EXPECT_FALSE(SamePicture(*kImageTable[a], *kImageTable[b])) << a << " and " << b;
      }
    }
  }
  // The disks' spinning frames, three per kind.
  for (int first : {25, 28, 31, 109}) {
    for (int a = first; a < first + 3; ++a) {
      for (int b = a + 1; b < first + 3; ++b) {
        EXPECT_FALSE(SamePicture(*kImageTable[a], *kImageTable[b])) << a << " and " << b;
      }
    }
  }
}

TEST(ImageTable, CreaturesShotsDisksAndWallsLookDifferent) {
  // The first picture of every role; none may be mistaken for another.
  const int roles[] = {0,  5,  9,  13, 17, 21, 25, 28, 31, 34, 38,  42,  46,  50,  54, 55,
                       56, 57, 61, 69, 73, 81, 85, 89, 93, 97, 101, 105, 109, 115, 116};
  for (int a : roles) {
    for (int b : roles) {
      if (a < b) {
        EXPECT_FALSE(SamePicture(*kImageTable[a], *kImageTable[b])) << a << " and " << b;
      }
    }
  }
}

TEST(ImageTable, TitlePictureIsDarkWhereTheTitleScreenWritesText) {
  // Captions, the tutorial corridor and the credits are drawn over rows
  // 136..239; they need a dark ground to be read.
  const Image& title = *kImageTable[4];
  int brightest = 0;
  for (int y = 136; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const uint16_t v = title.pixels[y * 320 + x];
      brightest = std::max({brightest, (v >> 11) << 3, ((v >> 5) & 0x3F) << 2, (v & 0x1F) << 3});
    }
  }
  EXPECT_LE(brightest, 48);
  // ...and the upper part is a picture, not an empty screen.
  std::vector<uint16_t> colours(title.pixels, title.pixels + 136 * 320);
  std::sort(colours.begin(), colours.end());
  EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 32);
}

}  // namespace
