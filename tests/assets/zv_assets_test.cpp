// zv-assets: the review tool, run as a person runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "assets/png_reader.h"
#include "assets/temp_dir.h"
#include "platform/image.h"
#include "tools/assets/colour_views.h"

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

TEST(ZvAssets, SceneDrawsTheArenaWithTheGamesWallsAndStatusStrip) {
  TempDir dir;
  const std::string out = dir.File("scene.png");
  ASSERT_EQ(RunTool("scene -o " + Quoted(out), dir), 0) << ReadText(dir.File("stderr.txt"));
  PngPicture scene;
  ASSERT_TRUE(ReadPng(out, &scene));
  ASSERT_EQ(scene.width, 320);
  ASSERT_EQ(scene.height, 240);
  // The top-left cell is a wall of kind 1, copied as the game copies walls.
  const Image& wall = *kImageTable[54];
  for (int k = 0; k < 64; ++k) {
    ASSERT_EQ(Rgb565At(scene, k % 8, k / 8), wall.pixels[k]) << k;
  }
  // Every creature, the player and the shots lie on the floor: the arena
  // holds far more colours than the four wall pictures, and the status strip
  // has its text.
  std::vector<uint16_t> colours;
  int stripLit = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const uint16_t v = Rgb565At(scene, x, y);
      if (y < 232) colours.push_back(v);
      if (y >= 232 && v != 0) ++stripLit;
    }
  }
  std::sort(colours.begin(), colours.end());
  EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 100);
  EXPECT_GT(stripLit, 100);

  EXPECT_EQ(RunTool("scene -o " + Quoted(dir.File("missing/scene.png")), dir), 1);
  EXPECT_NE(ReadText(dir.File("stderr.txt")).find("cannot write"), std::string::npos);
  EXPECT_FALSE(Exists(dir.File("missing")));
}

// The scene as a player sees it in grey and with red-green colour
// blindness: every pixel the view of the normal scene's pixel.
TEST(ZvAssets, SceneInGreyAndColourBlindViews) {
  TempDir dir;
  ASSERT_EQ(RunTool("scene -o " + Quoted(dir.File("normal.png")), dir), 0);
  PngPicture normal;
  ASSERT_TRUE(ReadPng(dir.File("normal.png"), &normal));
  const struct {
    const char* name;
    ColourView view;
  } views[] = {{"grey", ColourView::Grey}, {"deuteranopia", ColourView::Deuteranopia}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.name);
    const std::string out = dir.File(std::string(v.name) + ".png");
    ASSERT_EQ(RunTool("scene -o " + Quoted(out) + " --view " + v.name, dir), 0);
    PngPicture seen;
    ASSERT_TRUE(ReadPng(out, &seen));
    ASSERT_EQ(seen.width, 320);
    ASSERT_EQ(seen.height, 240);
    for (int i = 0; i < 320 * 240; ++i) {
      ASSERT_EQ(Rgb565At(seen, i % 320, i / 320),
                SeenPixel(Rgb565At(normal, i % 320, i / 320), v.view))
          << i;
    }
  }
  // Pure red and pure green, told apart by hue alone, both come out as an
  // olive yellow for a deuteranope (red and green channels level, hardly
  // any blue).
  for (uint16_t colour : {uint16_t{0xF800}, uint16_t{0x07E0}}) {
    const uint16_t seen = SeenPixel(colour, ColourView::Deuteranopia);
    EXPECT_LE(std::abs((seen >> 11) * 2 - ((seen >> 5) & 0x3F)), 1) << colour;
    EXPECT_LE(seen & 0x1F, 5) << colour;
  }
  EXPECT_EQ(SeenPixel(0x1234, ColourView::Normal), 0x1234);
  const uint16_t grey = SeenPixel(0xF800, ColourView::Grey);
  EXPECT_EQ(grey >> 11, grey & 0x1F);
}

TEST(ZvAssets, RefusesBadArgumentsAndReportsWriteFailures) {
  TempDir dir;
  for (const char* arguments :
       {"", "sheet", "sheet out.png", "images -x ", "paint -o x", "sheet -o", "images -o a b",
        "sheet -o x --view sepia", "sheet -o x --colour grey", "images -o x --view grey",
        "sheet -o x --view"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(RunTool(arguments, dir), 2);
    EXPECT_NE(ReadText(dir.File("stderr.txt")).find("usage"), std::string::npos);
  }
  EXPECT_EQ(RunTool("sheet -o " + Quoted(dir.File("missing/sheet.png")), dir), 1);
  EXPECT_EQ(RunTool("images -o " + Quoted(dir.File("missing/deeper")), dir), 1);
  EXPECT_FALSE(Exists(dir.File("missing")));
}

}  // namespace
