// The compiled image table: what the game's code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/image.h"
#include "tools/assets/colour_views.h"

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

// Values as a player sees them: in grey, and with red-green colour blindness.
double GreyValue(uint16_t v) {
  return SeenValue(v, ColourView::Grey);
}
double DeuteranopeValue(uint16_t v) {
  return SeenValue(v, ColourView::Deuteranopia);
}

struct Creature {
  const char* name;
  int first;    // index of its left facing
  int facings;  // 4; 1 for a picture shown whichever way it goes; 3 frames of a disk
};

const Creature kCreatures[] = {{"soldier", 5, 4},      {"eye", 9, 4},        {"joust", 13, 4},
                               {"grim", 17, 4},        {"wizard", 21, 4},    {"chicken", 34, 4},
                               {"lemon shark", 42, 4}, {"zombie", 50, 4},    {"dummy", 56, 1},
                               {"beav", 57, 4},        {"berzerker", 61, 4}, {"biter", 73, 4},
                               {"biter shut", 77, 4},  {"l-bug", 81, 4},     {"rocketeer", 85, 4},
                               {"grenadeer", 93, 4},   {"scorp", 97, 4},     {"ghost", 101, 4}};

const Image& Facing(const Creature& creature, int facing) {
  return *kImageTable[creature.first + facing % creature.facings];
}

// Mean value of everything but the black floor.
double MeanValue(const Image& image, double (*value)(uint16_t), double* sum, int* lit) {
  for (int i = 0; i < image.width * image.height; ++i) {
    if (image.pixels[i] != 0) {
      *sum += value(image.pixels[i]);
      ++*lit;
    }
  }
  return *sum / *lit;
}

double MeanValue(const Image& image, double (*value)(uint16_t)) {
  double sum = 0;
  int lit = 0;
  return MeanValue(image, value, &sum, &lit);
}

// ...over every facing of a creature.
double MeanValue(const Creature& creature, double (*value)(uint16_t)) {
  double sum = 0, mean = 0;
  int lit = 0;
  for (int facing = 0; facing < creature.facings; ++facing) {
    mean = MeanValue(Facing(creature, facing), value, &sum, &lit);
  }
  return mean;
}

// Shared outline of two pictures: lit in both over lit in either.
double OutlineOverlap(const Image& a, const Image& b) {
  int both = 0, either = 0;
  for (int i = 0; i < a.width * a.height; ++i) {
    both += a.pixels[i] != 0 && b.pixels[i] != 0;
    either += a.pixels[i] != 0 || b.pixels[i] != 0;
  }
  return either ? static_cast<double>(both) / either : 1.0;
}

// Two creatures seen going the same way, averaged over the four ways.
double OutlineOverlap(const Creature& a, const Creature& b) {
  double sum = 0;
  for (int facing = 0; facing < 4; ++facing) {
    sum += OutlineOverlap(Facing(a, facing), Facing(b, facing));
  }
  return sum / 4;
}

// At 1:1 a creature is known by its outline and its value, whatever its hue.
// No two share a body, and two whose outlines come close differ clearly in
// value, in grey and for a red-green colour-blind player alike.
TEST(ImageTable, EveryTwoCreaturesDifferInOutlineOrValue) {
  const double kSameBody = 0.75, kClose = 0.62, kValueApart = 30;
  for (size_t i = 0; i < std::size(kCreatures); ++i) {
    for (size_t j = i + 1; j < std::size(kCreatures); ++j) {
      const Creature& a = kCreatures[i];
      const Creature& b = kCreatures[j];
      if (a.first == 73 && b.first == 77) continue;  // the biter's two frames
      const double overlap = OutlineOverlap(a, b);
      const double grey = std::abs(MeanValue(a, GreyValue) - MeanValue(b, GreyValue));
      const double deuteranope =
          std::abs(MeanValue(a, DeuteranopeValue) - MeanValue(b, DeuteranopeValue));
      SCOPED_TRACE(std::string(a.name) + " and " + b.name);
      EXPECT_LE(overlap, kSameBody);
      if (overlap > kClose) {
        EXPECT_GE(grey, kValueApart) << "outline overlap " << overlap;
        EXPECT_GE(deuteranope, kValueApart) << "outline overlap " << overlap;
      }
    }
  }
}

// Walls are dark and muted, creatures light: every creature reads on the
// black floor in grey and stands out from each of the four wall materials.
TEST(ImageTable, EveryCreatureStandsOutFromEveryWall) {
  const int walls[] = {54, 55, 115, 116};
  for (const Creature& creature : kCreatures) {
    SCOPED_TRACE(creature.name);
    EXPECT_GE(MeanValue(creature, GreyValue), 100.0);
    for (int wall : walls) {
      const Image& image = *kImageTable[wall];
      EXPECT_GE(MeanValue(creature, GreyValue) - MeanValue(image, GreyValue), 40.0) << wall;
      EXPECT_GE(MeanValue(creature, DeuteranopeValue) - MeanValue(image, DeuteranopeValue), 40.0)
          << wall;
    }
  }
}

// The way a creature, the ship or a shot goes reads at a glance: facings
// differ in outline, not only in an inner dot, and any two differ in at
// least 20 of their 64 pixels.
TEST(ImageTable, EveryTwoFacingsOfAKindDiffer) {
  std::vector<Creature> kinds(std::begin(kCreatures), std::end(kCreatures));
  kinds.insert(kinds.end(), {{"player", 46, 4},
                             {"egg", 38, 4},
                             {"spit", 105, 4},
                             {"teleport bolt", 69, 4},
                             {"rocket", 89, 4}});
  for (const Creature& creature : kinds) {
    if (creature.facings == 1) continue;
    for (int a = 0; a < 4; ++a) {
      for (int b = a + 1; b < 4; ++b) {
        const uint16_t* p = Facing(creature, a).pixels;
        const uint16_t* q = Facing(creature, b).pixels;
        int outline = 0, pixels = 0;
        for (int i = 0; i < 64; ++i) {
          outline += (p[i] != 0) != (q[i] != 0);
          pixels += p[i] != q[i];
        }
        SCOPED_TRACE(std::string(creature.name) + " facings " + std::to_string(a) + " and " +
                     std::to_string(b));
        EXPECT_GE(outline, 6);
        EXPECT_GE(pixels, 20);
      }
    }
  }
}

// The disk kinds give different power-ups: each is told from every other by
// its shape (a filled hub or an empty one) or clearly by its value, in grey
// and for a red-green colour-blind player, never by hue alone.
TEST(ImageTable, DiskKindsAreToldApartWithoutTheirColour) {
  const Creature disks[] = {{"plain disk", 31, 3},
                            {"speed disk", 25, 3},
                            {"fire-rate disk", 28, 3},
                            {"shield disk", 109, 3}};
  for (size_t i = 0; i < std::size(disks); ++i) {
    for (size_t j = i + 1; j < std::size(disks); ++j) {
      const Creature& a = disks[i];
      const Creature& b = disks[j];
      SCOPED_TRACE(std::string(a.name) + " and " + b.name);
      int outline = 0;
      for (int k = 0; k < 64; ++k) {
        outline += (kImageTable[a.first]->pixels[k] != 0) != (kImageTable[b.first]->pixels[k] != 0);
      }
      if (outline >= 4) continue;
      EXPECT_GE(std::abs(MeanValue(a, GreyValue) - MeanValue(b, GreyValue)), 30.0);
      EXPECT_GE(std::abs(MeanValue(a, DeuteranopeValue) - MeanValue(b, DeuteranopeValue)), 30.0);
    }
  }
}

// Width and height of what is lit.
std::pair<int, int> LitExtent(const Image& image) {
  int left = 8, right = -1, top = 8, bottom = -1;
  for (int i = 0; i < 64; ++i) {
    if (image.pixels[i] == 0) continue;
    left = std::min(left, i % 8), right = std::max(right, i % 8);
    top = std::min(top, i / 8), bottom = std::max(bottom, i / 8);
  }
  return {right - left + 1, bottom - top + 1};
}

// The egg is a bomb that sits, the spit a shot that flies: a round egg and a
// long thin streak along the way the spit goes, never the same small ball.
TEST(ImageTable, EggAndSpitHaveDifferentShapes) {
  const int egg = 38, spit = 105;
  for (int facing = 0; facing < 4; ++facing) {
    SCOPED_TRACE(facing);
    const Image& e = *kImageTable[egg + facing];
    const Image& s = *kImageTable[spit + facing];
    EXPECT_LE(OutlineOverlap(e, s), 0.4);
    const auto [width, height] = LitExtent(s);
    const int along = facing % 2 == 0 ? width : height, across = facing % 2 == 0 ? height : width;
    EXPECT_GE(along, 2 * across);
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
