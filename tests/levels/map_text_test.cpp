/*
 * Tests the text form of a map that the levels tool reads and writes. It has keyword lines for
 * creature counts and ids, a grid of kMapRows rows by 40 cells, and tile lines for starred cells.
 * ParseMapText turns text into a MapRecord or into an error prefixed by file and, where one
 * applies, line. UnpackLevels and PackLevels convert between maps.dat and a folder of .map files.
 * They are checked for byte-exact round trips, name order, writing nothing on any error, and short
 * printable messages.
 */
#include "tools/levels/map_text.h"

#include <gtest/gtest.h>

#include <sstream>

#include "levels/fuzzy_maps.h"
#include "levels/temp_dir.h"
#include "tools/levels/levels_commands.h"

namespace {

// Each row is 40 cells plus a newline, so 41 characters, and '.' is tile 0.
std::string Grid(const std::string& firstRow = std::string(40, '.')) {
  std::string grid = firstRow + "\n";
  for (int r = 1; r < kMapRows; ++r) grid += std::string(40, '.') + "\n";
  return grid;
}

TEST(MapText, ReadsTheHandWrittenForm) {
  // Digits 1..4 give a tile directly, while '*' marks a cell whose value comes from a later tile
  // line, here 200 at column 4.
  std::string row0 = "1234*" + std::string(35, '.');
  std::string text =
      "# a comment\n"
      "minimum-creatures 20   # trailing comment\n"
      "starting-creatures 40\n"
      "creature-ids 2 3 14\n" +
      Grid(row0) + "tile 4 0 200\n";
  MapRecord map;
  std::string error;
  ASSERT_TRUE(ParseMapText(text, "x.map", map, error)) << error;
  EXPECT_EQ(map.minimumCreatures, 20);
  EXPECT_EQ(map.startingCreatures, 40);
  EXPECT_EQ(map.creatureCount, 3);  // the ids listed, unless creature-count says otherwise
  EXPECT_EQ(map.creatureIds[2], 14);
  // Id slots not listed are left at 0.
  EXPECT_EQ(map.creatureIds[3], 0);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(map.tiles[TileIndex(c, 0)], c + 1);
  EXPECT_EQ(map.tiles[TileIndex(4, 0)], 200);
  EXPECT_EQ(map.tiles[TileIndex(5, 0)], 0);
}

// Form feeds and vertical tabs are blanks like spaces: a line of nothing else
// is empty, not a row or keyword without a word.
TEST(MapText, LinesOfOtherWhitespaceAreBlank) {
  // Lines holding only \v, \f, spaces or a trailing \r count as blank, as does a keyword line with
  // no words after it.
  std::string text = "\v\nminimum-creatures 1\f\n \f\v \nstarting-creatures 2\ncreature-ids\n\f\n" +
                     Grid() + "\v\f\r\n";
  MapRecord map;
  std::string error;
  EXPECT_TRUE(ParseMapText(text, "x.map", map, error)) << error;
  // Text of only "\v" is blank, so the first missing keyword is reported, with no line number.
  EXPECT_FALSE(ParseMapText("\v", "x.map", map, error));
  EXPECT_EQ(error, "x.map: no minimum-creatures line");
}

TEST(MapText, ReportsMistakesWithFileAndLine) {
  const std::string head = "minimum-creatures 20\nstarting-creatures 40\ncreature-ids 2\n";
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {head + Grid("x" + std::string(39, '.')), "m.map:4: unknown cell 'x' in column 0"},
      {head + Grid(std::string(39, '.')), "m.map:4: grid row 0 has 39 cells"},
      {head + Grid() + ".\n", "m.map:33: more than 29 grid rows"},
      {head + Grid().substr(41), "m.map: the grid has 28 rows"},
      {"starting-creatures 40\ncreature-ids\n" + Grid(), "m.map: no minimum-creatures line"},
      {head + "minimum-creatures 1\n" + Grid(), "m.map:4: minimum-creatures given twice"},
      {head + "creature-count 256\n" + Grid(), "m.map:4: creature-count needs one number"},
      {"minimum-creatures 1\nstarting-creatures 1\ncreature-ids 1 2 3 4 5 6 7 8 9\n" + Grid(),
       "m.map:3: creature-ids takes at most 8 ids"},
      {head + Grid() + "tile 3 3 9\n", "m.map:33: tile 3 3 is not a '*' cell"},
      {head + Grid("*" + std::string(39, '.')) + "tile 0 0 4\n", "m.map:33: tile values 0..4"},
      {head + "walls 3\n" + Grid(), "m.map:4: unknown line 'walls'"},
  };
  for (const Case& c : cases) {
    MapRecord map;
    std::string error;
    EXPECT_FALSE(ParseMapText(c.text, "m.map", map, error)) << c.expected;
    // rfind at position 0 checks only that the message starts with the expected text.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
  }
}

TEST(MapText, UnpackThenPackGivesTheSameFile) {
  TempDir dir;
  // 21 fuzzy maps with seed 99, so the text form must keep stale ids, counts above 8 and walls
  // 5..255.
  const std::vector<uint8_t> bytes = FuzzyMapsFile(21, 99);
  WriteFileBytes(dir.Path("maps.dat"), bytes);
  std::ostringstream err;
  ASSERT_EQ(UnpackLevels(dir.Path("maps.dat"), dir.Path("maps"), err), 0) << err.str();
  EXPECT_TRUE(err.str().empty()) << err.str();
  ASSERT_EQ(PackLevels(dir.Path("maps"), dir.Path("again.dat"), err), 0) << err.str();
  EXPECT_EQ(ReadFileBytes(dir.Path("again.dat")), bytes);
  // Unpacking over earlier maps would mix two level sets.
  EXPECT_EQ(UnpackLevels(dir.Path("maps.dat"), dir.Path("maps"), err), 1);
}

TEST(MapText, PackTakesFilesInNameOrderAndWritesNothingOnError) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("src"));
  auto mapWithMinimum = [](int minimum) {
    return "minimum-creatures " + std::to_string(minimum) +
           "\nstarting-creatures 10\ncreature-ids\n" + Grid();
  };
  auto write = [&](const std::string& name, const std::string& text) {
    WriteFileBytes(dir.Path("src/" + name), std::vector<uint8_t>(text.begin(), text.end()));
  };
  write("10-c.map", mapWithMinimum(3));
  write("02-b.map", mapWithMinimum(2));
  write("01-a.map", mapWithMinimum(1));
  write("notes.txt", "not a map");
  std::ostringstream err;
  ASSERT_EQ(PackLevels(dir.Path("src"), dir.Path("maps.dat"), err), 0) << err.str();
  std::vector<uint8_t> bytes = ReadFileBytes(dir.Path("maps.dat"));
  ASSERT_EQ(bytes.size(), 1u + 3 * kMapRecordBytes);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bytes[1 + i * kMapRecordBytes], i + 1);

  // One bad file fails the whole pack with a file:line message and leaves the earlier maps.dat as
  // it was.
  write("05-broken.map", "minimum-creatures x\n");
  EXPECT_EQ(PackLevels(dir.Path("src"), dir.Path("maps.dat"), err), 1);
  EXPECT_NE(err.str().find("05-broken.map:1: minimum-creatures"), std::string::npos) << err.str();
  EXPECT_EQ(ReadFileBytes(dir.Path("maps.dat")), bytes);
  std::filesystem::remove(dir.Path("src/05-broken.map"));

  // A folder named like a map is reported, not skipped: it would leave a gap
  // in the play order.
  std::filesystem::create_directory(dir.Path("src/03-c.map"));
  err.str("");
  EXPECT_EQ(PackLevels(dir.Path("src"), dir.Path("maps.dat"), err), 1);
  EXPECT_NE(err.str().find("03-c.map: a directory"), std::string::npos) << err.str();
  EXPECT_EQ(ReadFileBytes(dir.Path("maps.dat")), bytes);
  std::filesystem::remove(dir.Path("src/03-c.map"));

  // Nor is a file far beyond a map's size read whole.
  write("04-huge.map", "");
  // 8 << 20 = 8388608 bytes, which is refused by size before the file is read.
  std::filesystem::resize_file(dir.Path("src/04-huge.map"), uint64_t(8) << 20);
  err.str("");
  EXPECT_EQ(PackLevels(dir.Path("src"), dir.Path("maps.dat"), err), 1);
  EXPECT_NE(err.str().find("04-huge.map: 8388608 bytes is far too large"), std::string::npos)
      << err.str();
}

// Whatever a map file holds, what zv-levels says of it fits on a screen: a
// quoted piece of the text is cut short, and shown as plain characters.
TEST(MapText, MessagesAreCutToAReadableLength) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("src"));
  // Bytes of 0x80 are not printable and must not reach the message as they are.
  const std::string megabyte(1000000, '\x80');
  const std::string words(1000000, 'w');
  const std::string cases[] = {
      megabyte + "\n",                      // a row of odd bytes
      "minimum-creatures " + words + "\n",  // a huge number
      "creature-ids 1 " + words + "\n",     // a huge id
      words + " " + words + "\n",           // a huge unknown line
      "minimum-creatures 1\nstarting-creatures 1\ncreature-ids\n" + Grid() + words + "\n",
  };
  for (const std::string& text : cases) {
    WriteFileBytes(dir.Path("src/01.map"), std::vector<uint8_t>(text.begin(), text.end()));
    std::ostringstream err;
    EXPECT_EQ(PackLevels(dir.Path("src"), dir.Path("maps.dat"), err), 1);
    const std::string said = err.str();
    EXPECT_FALSE(said.empty());
    // Whatever the input, the message may exceed the file's path by less than 400 characters.
    EXPECT_LT(said.size(), dir.Path("src/01.map").size() + 400) << said.substr(0, 600);
    for (char c : said) {
      const unsigned char byte = static_cast<unsigned char>(c);
      // Only printable ASCII and newlines may appear in the message.
      ASSERT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << static_cast<int>(byte);
    }
  }
}

TEST(MapText, AByteOrderMarkAtTheTopIsSkippedAndOddBytesAreShownPlainly) {
  const std::string text = "minimum-creatures 20\nstarting-creatures 40\ncreature-ids 2\n" + Grid();
  MapRecord plain, marked;
  std::string error;
  ASSERT_TRUE(ParseMapText(text, "m.map", plain, error)) << error;
  // Three marker bytes at the very start are skipped, so both parses must encode to the same
  // record.
  ASSERT_TRUE(ParseMapText("\xEF\xBB\xBF" + text, "m.map", marked, error)) << error;
  std::vector<uint8_t> a(kMapRecordBytes), b(kMapRecordBytes);
  EncodeMapRecord(plain, a.data());
  EncodeMapRecord(marked, b.data());
  EXPECT_EQ(a, b);
  // Anywhere else it is no map text, and a message shows it as bytes.
  EXPECT_FALSE(ParseMapText("\n\xEF\xBB\xBF" + text, "m.map", marked, error));
  EXPECT_EQ(error.rfind("m.map:2: unknown line '\\xEF\\xBB\\xBFminimum-creatures'", 0), 0u)
      << error;
  EXPECT_FALSE(
      ParseMapText(text.substr(0, 58) + "\x01\x9B" + text.substr(60), "m.map", marked, error));
  EXPECT_EQ(error.rfind("m.map:4: unknown cell '\\x01' in column 0", 0), 0u) << error;
}

}  // namespace
