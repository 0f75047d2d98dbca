/*
 * Tests reading and writing maps.dat, a count byte followed by records of kMapRecordBytes each. A
 * record holds the three creature counts, eight creature ids and column-major tiles. Files from
 * FuzzyMapsFile hold values the editor would not write, and they must survive a read and write
 * byte for byte. Other tests cut, extend or replace the file to check that ReadMaps keeps only
 * whole records, reports damage and leaves the list alone on failure. WriteMaps must refuse lists
 * it cannot encode and keep the old file.
 */
#include "game/world/levels_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "levels/fuzzy_maps.h"
#include "levels/temp_dir.h"

namespace {

std::vector<uint8_t> OneMapFile() {
  // A count byte of 1 and one record of zeros.
  std::vector<uint8_t> bytes(1 + kMapRecordBytes, 0);
  bytes[0] = 1;
  return bytes;
}

// Default records, used as content a call must either replace or leave untouched.
MapList ListOf(int count) {
  MapList list;
  for (int i = 0; i < count; ++i) list.push_back(std::make_unique<MapRecord>());
  return list;
}

TEST(ReadMaps, ConvertsEachFieldFromItsDiskOffset) {
  TempDir dir;
  std::vector<uint8_t> bytes = OneMapFile();
  // The record starts at byte 1. Its bytes 0..2 are the counts and 3..10 the ids, so tiles start
  // at record byte 11.
  bytes[1] = 20;  // minimum, starting, count come first on disk
  bytes[2] = 40;
  bytes[3] = 3;
  for (int i = 0; i < 8; ++i) bytes[4 + i] = static_cast<uint8_t>(100 + i);
  // Offset 29 is column 1, row 0, so each column holds 29 rows. The last tile, kMapTiles - 1, is
  // column 39, row 28.
  bytes[1 + 11 + 29] = 7;  // column 1, row 0: tiles are column-major
  bytes[1 + 11 + 1] = 9;   // column 0, row 1
  bytes[1 + 11 + kMapTiles - 1] = 255;
  WriteFileBytes(dir.Path("maps.dat"), bytes);

  MapList list;
  ASSERT_TRUE(ReadMaps(list, dir.Path("maps.dat").c_str()));
  ASSERT_EQ(list.size(), 1u);
  const MapRecord& map = *list[0];
  EXPECT_EQ(map.minimumCreatures, 20);
  EXPECT_EQ(map.startingCreatures, 40);
  EXPECT_EQ(map.creatureCount, 3);
  EXPECT_EQ(map.creatureIds[0], 100);
  EXPECT_EQ(map.creatureIds[7], 107);
  EXPECT_EQ(map.tiles[TileIndex(1, 0)], 7);
  EXPECT_EQ(map.tiles[TileIndex(0, 1)], 9);
  EXPECT_EQ(map.tiles[TileIndex(39, 28)], 255);
}

TEST(ReadMaps, WritingBackGivesTheSameBytes) {
  // 0 and 255 are the two ends of the count byte's range, and each count gets its own seed.
  for (int count : {0, 7, 255}) {
    TempDir dir;
    std::vector<uint8_t> bytes = FuzzyMapsFile(count, 7u + count);
    WriteFileBytes(dir.Path("in.dat"), bytes);
    MapList list;
    ASSERT_TRUE(ReadMaps(list, dir.Path("in.dat").c_str()));
    ASSERT_EQ(list.size(), static_cast<std::size_t>(count));
    ASSERT_TRUE(WriteMaps(list, dir.Path("out.dat").c_str()));
    // The round trip must keep stale ids, counts above 8 and wall values 5..255 exactly as stored.
    EXPECT_EQ(ReadFileBytes(dir.Path("out.dat")), bytes) << count << " maps";
  }
}

TEST(ReadMaps, KeepsOnlyCompleteRecordsOfAShortFile) {
  const std::vector<uint8_t> threeMaps = FuzzyMapsFile(3);
  struct Case {
    const char* what;
    std::size_t size;
    std::size_t maps;
  } cases[] = {
      {"empty file", 0, 0},
      {"count byte only", 1, 0},
      {"first record cut short", 1 + kMapRecordBytes - 1, 0},
      {"third record cut after its counts", 1 + 2 * kMapRecordBytes + 3, 2},
      {"complete", threeMaps.size(), 3},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<uint8_t> bytes(threeMaps.begin(), threeMaps.begin() + c.size);
    WriteFileBytes(dir.Path("maps.dat"), bytes);
    // The list starts with 5 entries, so a smaller result shows that ReadMaps replaces the list
    // rather than appending to it.
    MapList list = ListOf(5);
    ASSERT_TRUE(ReadMaps(list, dir.Path("maps.dat").c_str())) << c.what;
    ASSERT_EQ(list.size(), c.maps) << c.what;
    for (std::size_t i = 0; i < c.maps; ++i) {
      std::vector<uint8_t> record(kMapRecordBytes);
      EncodeMapRecord(*list[i], record.data());
      EXPECT_TRUE(
          std::equal(record.begin(), record.end(), threeMaps.begin() + 1 + i * kMapRecordBytes))
          << c.what << ", map " << i;
    }
  }
}

TEST(ReadMaps, IgnoresBytesAfterTheLastMap) {
  TempDir dir;
  std::vector<uint8_t> bytes = FuzzyMapsFile(2);
  bytes.insert(bytes.end(), {1, 2, 3});
  WriteFileBytes(dir.Path("maps.dat"), bytes);
  MapList list;
  ASSERT_TRUE(ReadMaps(list, dir.Path("maps.dat").c_str()));
  EXPECT_EQ(list.size(), 2u);
}

TEST(ReadMaps, FailsWithoutTouchingTheListWhenTheFileCannotBeRead) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("a-directory"));
  // A FIFO nobody writes to would block a plain open for ever.
  ASSERT_EQ(0, mkfifo(dir.Path("a-fifo").c_str(), 0644));
  ASSERT_EQ(0, symlink("a-fifo", dir.Path("a-link").c_str()));
  alarm(20);  // a hang fails the test instead of stalling the suite
  for (const std::string& name :
       {dir.Path("missing.dat"), dir.Path("a-directory"), dir.Path("a-fifo"), dir.Path("a-link")}) {
    MapList list = ListOf(2);
    // A marked tile lets the check tell the untouched list from freshly read records.
    list[1]->tiles[5] = 3;
    EXPECT_FALSE(ReadMaps(list, name.c_str())) << name;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->tiles[5], 3);
  }
  alarm(0);
}

TEST(ReadMaps, SaysWhatOfADamagedFileItCouldNotRead) {
  const std::vector<uint8_t> threeMaps = FuzzyMapsFile(3);
  std::vector<uint8_t> longer = threeMaps;
  longer.push_back(0);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    MapsFileDamage expected;
  };
  // The count byte says 3 maps. A file cut by one byte reads only 2, and one extra byte after the
  // last record sets bytesAfter, though all 3 maps are read.
  const Case cases[] = {
      {"whole", threeMaps, {3, 3, false}},
      {"empty", {}, {0, 0, false}},
      {"cut short", std::vector<uint8_t>(threeMaps.begin(), threeMaps.end() - 1), {3, 2, false}},
      {"a byte after", longer, {3, 3, true}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes(dir.Path("maps.dat"), c.bytes);
    MapList list;
    MapsFileDamage damage;
    ASSERT_TRUE(ReadMaps(list, dir.Path("maps.dat").c_str(), &damage)) << c.what;
    EXPECT_EQ(c.expected.mapsCounted, damage.mapsCounted) << c.what;
    EXPECT_EQ(c.expected.mapsRead, damage.mapsRead) << c.what;
    EXPECT_EQ(c.expected.bytesAfter, damage.bytesAfter) << c.what;
  }
}

// Stored counts above 8 are kept as they are, but UsedCreatureCount caps them at the eight id
// slots.
TEST(MapRecord, UsesAtMostEightCreatureIds) {
  MapRecord map;
  for (int count : {0, 5, 8}) {
    map.creatureCount = static_cast<uint8_t>(count);
    EXPECT_EQ(map.UsedCreatureCount(), count);
  }
  for (int count : {9, 200, 255}) {
    map.creatureCount = static_cast<uint8_t>(count);
    EXPECT_EQ(map.UsedCreatureCount(), 8);
  }
}

TEST(WriteMaps, RefusesWhatTheFileCannotHoldAndKeepsTheOldFile) {
  TempDir dir;
  const std::string target = dir.Path("maps.dat");
  const std::vector<uint8_t> old = FuzzyMapsFile(2);
  WriteFileBytes(target, old);

  // 256 maps do not fit the count byte, and a null entry has nothing to encode. Both are refused
  // before the target or a temporary file is touched.
  MapList tooMany = ListOf(256);
  EXPECT_FALSE(WriteMaps(tooMany, target.c_str()));
  MapList withHole = ListOf(3);
  withHole[1].reset();
  EXPECT_FALSE(WriteMaps(withHole, target.c_str()));

  EXPECT_EQ(ReadFileBytes(target), old);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"maps.dat"});

  // 255 maps is the most the count byte allows, giving a file of 1 + 255 records.
  MapList full = ListOf(255);
  EXPECT_TRUE(WriteMaps(full, target.c_str()));
  EXPECT_EQ(ReadFileBytes(target).size(), 1u + 255u * kMapRecordBytes);
}

TEST(WriteMaps, ReportsAFailedSave) {
  TempDir dir;
  // A directory stands where the file goes. Saving fails, the directory stays, and no temporary
  // file is left beside it.
  std::filesystem::create_directory(dir.Path("maps.dat"));  // a directory where the file goes
  MapList list = ListOf(1);
  EXPECT_FALSE(WriteMaps(list, dir.Path("maps.dat").c_str()));
  EXPECT_FALSE(WriteMaps(list, dir.Path("no-such-dir/maps.dat").c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("maps.dat")));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"maps.dat"});  // no temporary left behind
}

}  // namespace
