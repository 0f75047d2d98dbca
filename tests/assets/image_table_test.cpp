// The compiled image table: what the game's code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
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

// Brightness of a lit pixel, 0..255 (the eye weighs green most).
double Luma(uint16_t v) {
  const double r = (v >> 11) * 255.0 / 31, g = ((v >> 5) & 0x3F) * 255.0 / 63,
               b = (v & 0x1F) * 255.0 / 31;
  return 0.299 * r + 0.587 * g + 0.114 * b;
}

// Mean brightness of everything but the black floor over a run of facings.
double MeanLuma(int first) {
  double sum = 0;
  int lit = 0;
  for (int index = first; index < first + 4; ++index) {
    const Image& image = *kImageTable[index];
    for (int i = 0; i < image.width * image.height; ++i) {
      if (image.pixels[i] != 0) {
        sum += Luma(image.pixels[i]);
        ++lit;
      }
    }
  }
  return sum / lit;
}

// Creatures of one colour family that meet on the same maps are told apart
// by value, one light against one dark, not by a shade of hue.
TEST(ImageTable, CreaturesThatShareColoursDifferInValue) {
  const int zombie = 50, soldier = 5, rocketeer = 85, wizard = 21, ghost = 101, berzerker = 61,
            eye = 9, grim = 17, grenadeer = 93;
  const struct {
    int a, b;
  } twins[] = {{zombie, soldier}, {rocketeer, wizard}, {ghost, berzerker},
               {ghost, eye},      {berzerker, eye},    {grim, grenadeer}};
  for (const auto& twin : twins) {
    EXPECT_GE(std::abs(MeanLuma(twin.a) - MeanLuma(twin.b)), 40.0)
        << twin.a << " " << MeanLuma(twin.a) << " and " << twin.b << " " << MeanLuma(twin.b);
  }
}

// Where the facings differ in outline, not only in an inner dot, the way a
// creature goes reads at a glance.
TEST(ImageTable, EachFacingOfACreatureHasItsOwnOutline) {
  const int creatures[] = {5, 9, 13, 17, 21, 34, 42, 50, 57, 61, 73, 77, 81, 85, 93, 97, 101};
  for (int first : creatures) {
    for (int a = first; a < first + 4; ++a) {
      for (int b = a + 1; b < first + 4; ++b) {
        int differ = 0;
        for (int i = 0; i < 64; ++i) {
          differ += (kImageTable[a]->pixels[i] != 0) != (kImageTable[b]->pixels[i] != 0);
        }
        EXPECT_GE(differ, 6) << a << " and " << b;
      }
    }
  }
}

bool HasColour(const Image& image, uint16_t colour) {
  return std::count(image.pixels, image.pixels + image.width * image.height, colour) > 0;
}

// A dark pupil or socket: black that the floor around the picture does not
// reach.
bool HasEnclosedDark(const Image& image) {
  std::vector<bool> floor(64, false);
  std::vector<int> open;
  for (int i = 0; i < 64; ++i) {
    const int x = i % 8, y = i / 8;
    if ((x == 0 || y == 0 || x == 7 || y == 7) && image.pixels[i] == 0) {
      floor[i] = true;
      open.push_back(i);
    }
  }
  while (!open.empty()) {
    const int i = open.back();
    open.pop_back();
    const int x = i % 8, y = i / 8;
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[1] < 0 || n[0] > 7 || n[1] > 7) continue;
      const int j = n[1] * 8 + n[0];
      if (!floor[j] && image.pixels[j] == 0) {
        floor[j] = true;
        open.push_back(j);
      }
    }
  }
  for (int i = 0; i < 64; ++i) {
    if (image.pixels[i] == 0 && !floor[i]) return true;
  }
  return false;
}

// Each faction wears one mark, seen in the side and front views of all its
// kinds: beasts orange feet or claws, undead red eyes, troopers grey-brown
// boots, the one-eyed a white eye with a dark pupil.
TEST(ImageTable, EveryCreatureShowsItsFactionsMark) {
  const uint16_t claw = 0xFC40, undeadEye = 0xF800, boot = 0x4A28;
  const struct {
    int first;
    const char* faction;
  } creatures[] = {{34, "beast"},   {97, "beast"},    {57, "beast"},    {81, "beast"},
                   {50, "undead"},  {17, "undead"},   {73, "undead"},   {77, "undead"},
                   {101, "undead"}, {5, "trooper"},   {85, "trooper"},  {93, "trooper"},
                   {13, "trooper"}, {42, "one-eyed"}, {21, "one-eyed"}, {61, "one-eyed"},
                   {9, "one-eyed"}};
  for (const auto& creature : creatures) {
    for (int facing : {0, 2, 3}) {  // left, right, down
      const Image& image = *kImageTable[creature.first + facing];
      const std::string faction = creature.faction;
      bool marked = false;
      if (faction == "beast") marked = HasColour(image, claw);
      if (faction == "undead") marked = HasColour(image, undeadEye);
      if (faction == "trooper") marked = HasColour(image, boot);
      if (faction == "one-eyed") marked = HasColour(image, 0xFFFF) && HasEnclosedDark(image);
      EXPECT_TRUE(marked) << faction << " " << creature.first + facing;
    }
  }
}

}  // namespace
