// zv-assetc: turns the manifest and XPM files into the image table, and
// refuses sources that would give the game a wrong or missing picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assets/compiler/image_manifest.h"
#include "assets/compiler/xpm_reader.h"
#include "assets/temp_dir.h"

namespace {

std::string Xpm(int width, int height, const std::vector<std::string>& colourLines,
                const std::vector<std::string>& rows, int charsPerPixel = 1) {
  std::string text = "/* XPM */\nstatic char *picture[] = {\n";
  text += "\"" + std::to_string(width) + " " + std::to_string(height) + " " +
          std::to_string(colourLines.size()) + " " + std::to_string(charsPerPixel) + "\",\n";
  for (const std::string& c : colourLines) text += "\"" + c + "\",\n";
  for (const std::string& r : rows) text += "\"" + r + "\",\n";
  return text + "};\n";
}

// Every pixel is 'b' (white); the '.' colour is defined but unused.
std::string Plain(int width, int height) {
  return Xpm(width, height, {". c #000000", "b c #FFFFFF"},
             std::vector<std::string>(static_cast<size_t>(height),
                                      std::string(static_cast<size_t>(width), 'b')));
}

// Cell k of the strip of 112 small pictures carries its own colour in its
// top-left pixel, so slicing mistakes show.
uint16_t CellColour(int k) {
  // RGB565 with k & 31 in the red bits and k >> 5 in the green bits. For k = 33 that is 0x0800 |
  // 0x0020 = 0x0820.
  return static_cast<uint16_t>(((k & 31) << 11) | ((k >> 5) << 5));
}

std::string SmallStrip() {
  std::vector<std::string> colours = {".. c #000000"};
  std::string top;
  for (int k = 0; k < 112; ++k) {
    char line[32];
    // Pixel names run "Aa", "Ab", … "Ba"; k = 27 gives "Bb". The red byte (k & 31) << 3 and green
    // byte (k >> 5) << 2 shrink back to exactly CellColour(k) when cut to 5 and 6 bits.
    std::snprintf(line, sizeof line, "%c%c c #%02X%02X00", 'A' + k / 26, 'a' + k % 26,
                  (k & 31) << 3, (k >> 5) << 2);
    colours.push_back(line);
    // Each cell's first pixel carries its colour, followed by seven ".." black pixels (14
    // characters).
    top += std::string(line, 2) + std::string(14, '.');
  }
  std::vector<std::string> rows(8, std::string(112 * 16, '.'));
  rows[0] = top;
  return Xpm(112 * 8, 8, colours, rows, 2);
}

const char kManifest[] =
    "# test images\n"
    "0 8x2 h.xpm\n"
    "1 2x8 v.xpm\n"
    "2 8x2 h.xpm\n"
    "3 2x8 v.xpm\n"
    "4 320x240 title.xpm\n"
    "5..116 8x8 small.xpm\n";

// SetUp writes every source fresh in the temporary folder. one.xpm is not in the manifest and is
// used only by the broken cases.
class AssetCompiler : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    ASSERT_TRUE(WriteText(dir.File("manifest.txt"), kManifest));
    ASSERT_TRUE(WriteText(dir.File("h.xpm"), Plain(8, 2)));
    ASSERT_TRUE(WriteText(dir.File("v.xpm"), Plain(2, 8)));
    ASSERT_TRUE(WriteText(dir.File("title.xpm"), Plain(320, 240)));
    ASSERT_TRUE(WriteText(dir.File("small.xpm"), SmallStrip()));
    ASSERT_TRUE(WriteText(dir.File("one.xpm"), Plain(8, 8)));
  }

  // Runs the compiler as the build does; returns its exit status.
  int Compile() {
    // The tool's path comes from the ZV_ASSETC_PATH macro. Its stderr goes to errors.txt so each
    // case can search the messages.
    return RunCommand(Quoted(ZV_ASSETC_PATH) + " images " + Quoted(dir.File("manifest.txt")) +
                      " -o " + Quoted(dir.File("table.cpp")) + " 2> " +
                      Quoted(dir.File("errors.txt")));
  }

  // Replaces only the first match, and fails the test if there is none, so a case that no longer
  // matches the sources cannot pass silently.
  void Replace(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = ReadText(dir.File(file));
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    ASSERT_TRUE(WriteText(dir.File(file), text));
  }

  TempDir dir;
};

TEST_F(AssetCompiler, CompilesGoodSourcesIntoTheTable) {
  EXPECT_EQ(Compile(), 0) << ReadText(dir.File("errors.txt"));
  const std::string table = ReadText(dir.File("table.cpp"));
  EXPECT_NE(table.find("kImageTable[kImageCount]"), std::string::npos);
  EXPECT_NE(table.find("&kImage116.image"), std::string::npos);

  std::vector<Picture> images;
  std::vector<std::string> errors;
  ASSERT_TRUE(CompileImageSources(dir.File("manifest.txt"), &images, &errors));
  // Indices 0 through 116 give 117 images.
  ASSERT_EQ(images.size(), 117u);
  for (int k = 0; k < 112; ++k) {
    ASSERT_EQ(images[static_cast<size_t>(5 + k)].pixels.size(), 64u);
    EXPECT_EQ(images[static_cast<size_t>(5 + k)].pixels[0], CellColour(k)) << "cell " << k;
    // The second pixel of every cell is "..", black, so a cell cut one pixel off would fail here
    // or at pixels[0].
    EXPECT_EQ(images[static_cast<size_t>(5 + k)].pixels[1], 0) << "cell " << k;
  }
  EXPECT_EQ(images[0].width, 8);
  EXPECT_EQ(images[1].height, 8);
}

TEST_F(AssetCompiler, RejectsBrokenSourcesWithTheirPlaceAndWritesNothing) {
  struct Case {
    const char* what;
    std::function<void(AssetCompiler*)> breakIt;
    const char* message;
  };
  const Case cases[] = {
      {"missing index", [](AssetCompiler* t) { t->Replace("manifest.txt", "5..116", "5..115"); },
       "manifest.txt: image 116 is not listed"},
      {"duplicate index",
       [](AssetCompiler* t) { t->Replace("manifest.txt", "# test images\n", "54 8x8 one.xpm\n"); },
       "manifest.txt:7: image 54 is already listed on line 1"},
      {"wrong size for the index",
       [](AssetCompiler* t) { t->Replace("manifest.txt", "0 8x2 h.xpm", "0 8x8 one.xpm"); },
       "manifest.txt:2: image 0 must be 8x2, not 8x8"},
      {"picture not the listed size",
       [](AssetCompiler* t) { ASSERT_TRUE(WriteText(t->dir.File("title.xpm"), Plain(320, 232))); },
       "manifest.txt:6: title.xpm is 320x232 but must be 320x240"},
      {"index beyond the table",
       [](AssetCompiler* t) { t->Replace("manifest.txt", "# test images", "117 8x8 one.xpm"); },
       "manifest.txt:1: image 117 does not exist"},
      {"malformed indices", [](AssetCompiler* t) { t->Replace("manifest.txt", "5..116", "5..x"); },
       "manifest.txt:7: indices \"5..x\" are not INDEX or FIRST..LAST"},
      {"file outside the folder",
       [](AssetCompiler* t) { t->Replace("manifest.txt", "0 8x2 h.xpm", "0 8x2 ../h.xpm"); },
       "manifest.txt:2: file \"../h.xpm\" must be a plain name"},
      {"missing file",
       [](AssetCompiler* t) { t->Replace("manifest.txt", "0 8x2 h.xpm", "0 8x2 gone.xpm"); },
       "gone.xpm: cannot be read"},
      {"colour not #RRGGBB",
       [](AssetCompiler* t) { t->Replace("h.xpm", "b c #FFFFFF", "b c #FFFFF"); },
       "h.xpm:5: colour \"#FFFFF\" of 'b' is not #RRGGBB"},
      {"named colour", [](AssetCompiler* t) { t->Replace("h.xpm", "b c #FFFFFF", "b c white"); },
       "h.xpm:5: colour \"white\" of 'b' is not #RRGGBB"},
      {"transparent colour",
       [](AssetCompiler* t) { t->Replace("h.xpm", "b c #FFFFFF", "b c None"); },
       "h.xpm:5: colour of 'b' is None (transparent)"},
      {"undefined pixel",
       [](AssetCompiler* t) { t->Replace("h.xpm", "\"bbbbbbbb\",\n};", "\"bbbbbbbx\",\n};"); },
       "h.xpm:7: pixel 7 uses undefined 'x'"},
      {"short row",
       [](AssetCompiler* t) { t->Replace("h.xpm", "\"bbbbbbbb\",\n};", "\"bbbbbbb\",\n};"); },
       "h.xpm:7: pixel row has 7 pixels, 8 expected"},
      {"missing row", [](AssetCompiler* t) { t->Replace("h.xpm", "\"bbbbbbbb\",\n};", "};"); },
       "h.xpm:6: file has 1 pixel rows, 2 expected"},
      {"not an XPM file", [](AssetCompiler* t) { t->Replace("v.xpm", "/* XPM */", "/* PNG */"); },
       "v.xpm:1: not an XPM3 file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rewrites every source, undoing the previous case's break before this case applies its own.
    SetUp();
    c.breakIt(this);
    EXPECT_EQ(Compile(), 1);
    // A failed compile must leave no table behind.
    EXPECT_FALSE(Exists(dir.File("table.cpp")));
    const std::string errors = ReadText(dir.File("errors.txt"));
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
  }
}

TEST(XpmReader, ConvertsColoursToRgb565AndReadsPaintProgramOutput) {
  // Two characters per pixel, a symbolic name before the colour, comments
  // and a hot spot, as paint programs write them.
  const std::string text =
      "/* XPM */\n/* drawn by hand */\nstatic char * p_xpm[] = {\n"
      "\"3 2 6 2 0 0\",\n"
      "\"aa s edge c #FFFFFF\",\n\"bb c #F80000\", /* red */\n\"cc c #00FC00\",\n"
      "\"dd c #0000F8\",\n\"ee c #07030F\",\n\"ff c #84868C\",\n"
      "\"aabbcc\",\n\"ddeeff\"};\n";
  Picture picture;
  std::string error;
  ASSERT_TRUE(ParseXpm(text, "p.xpm", &picture, &error)) << error;
  ASSERT_EQ(picture.width, 3);
  ASSERT_EQ(picture.height, 2);
  // Low bits are dropped, not rounded: #07030F gives 0x0001, and #84868C gives 0x10 << 11 | 0x21
  // << 5 | 0x11 = 0x8431.
  const std::vector<uint16_t> expected = {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0001, 0x8431};
  EXPECT_EQ(picture.pixels, expected);
}

}  // namespace
