/*
 * Tests the maps.dat checker. Most cases start from one open soldier arena, change a few tiles or
 * creature fields, and encode the map into a file image behind a count byte. They then compare the
 * ordered list of problems that CheckMapsData reports. Other cases feed damaged file images
 * straight in, or run CheckLevels on files on disk to check its wording and exit code. One bounds
 * the memory a huge sparse file may cost by checking it in a forked child under an address-space
 * limit.
 */
#include "tools/levels/maps_check.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "levels/temp_dir.h"
#include "tools/levels/levels_commands.h"

namespace {

using P = MapsProblem;

// An open arena with soldiers: nothing to report.
MapRecord GoodMap() {
  // Tiles keep the record's default, which every case here treats as open floor; the one creature,
  // id 2, is what the report prints as soldier.
  MapRecord map;
  map.minimumCreatures = 20;
  map.startingCreatures = 40;
  map.creatureCount = 1;
  map.creatureIds[0] = 2;
  return map;
}

std::vector<uint8_t> FileOf(const MapRecord& map, int count = 1) {
  // One count byte, then count encoded records back to back: count 3 gives 1 + 3 * kMapRecordBytes
  // bytes with 3 first. The count is stored through a byte cast, so it must stay within 0..255.
  std::vector<uint8_t> bytes(1 + count * kMapRecordBytes);
  bytes[0] = static_cast<uint8_t>(count);
  for (int i = 0; i < count; ++i) EncodeMapRecord(map, &bytes[1 + i * kMapRecordBytes]);
  return bytes;
}

// Only the outline of the inclusive rectangle is set and the inside is left as it was, so Box(m,
// 10, 10, 14, 14, 2) rings a 3 by 3 patch of floor that nothing outside can reach.
void Box(MapRecord& map, int c0, int r0, int c1, int r1, uint8_t kind) {
  for (int c = c0; c <= c1; ++c) {
    for (int r = r0; r <= r1; ++r) {
      if (c == c0 || c == c1 || r == r0 || r == r1) map.tiles[TileIndex(c, r)] = kind;
    }
  }
}

std::vector<P> Problems(const MapsReport& report) {
  // Order and repeats are kept, so an expected list checks both: "no floor" expects
  // kProtectedCellBlocked three times.
  std::vector<P> problems;
  for (const MapsFinding& f : report.findings) problems.push_back(f.problem);
  return problems;
}

TEST(CheckMaps, FindsWhatWouldBreakTheGame) {
  struct Case {
    const char* what;
    std::function<void(MapRecord&)> change;
    std::vector<P> expected;
  } cases[] = {
      {"good map", [](MapRecord&) {}, {}},
      {"start cell is a wall",
       [](MapRecord& m) { m.tiles[TileIndex(1, 1)] = 3; },
       {P::kStartCellBlocked, P::kWallsBeyondOpenEdges}},
      {"start cell is an invisible wall",
       [](MapRecord& m) { m.tiles[TileIndex(1, 1)] = 77; },
       {P::kStartCellBlocked, P::kWallsBeyondOpenEdges}},
      {"protected corner",
       [](MapRecord& m) { m.tiles[TileIndex(38, 27)] = 1; },
       {P::kProtectedCellBlocked, P::kWallsBeyondOpenEdges}},
      {"unknown id in use",
       [](MapRecord& m) { m.creatureCount = 2, m.creatureIds[1] = 16; },
       {P::kUnknownCreatureId}},
      {"unknown id beyond the count is stale", [](MapRecord& m) { m.creatureIds[1] = 200; }, {}},
      {"dummy and ghost are known",
       [](MapRecord& m) { m.creatureCount = 2, m.creatureIds[0] = 22, m.creatureIds[1] = 15; },
       {}},
      {"count above 8", [](MapRecord& m) { m.creatureCount = 9; }, {P::kCreatureCountAbove8}},
      {"count above 8 with an unknown id among the 8",
       [](MapRecord& m) { m.creatureCount = 200, m.creatureIds[7] = 23; },
       {P::kCreatureCountAbove8, P::kUnknownCreatureId}},
      {"no floor",
       [](MapRecord& m) { std::fill(m.tiles, m.tiles + kMapTiles, 1); },
       {P::kStartCellBlocked, P::kProtectedCellBlocked, P::kProtectedCellBlocked,
        P::kProtectedCellBlocked, P::kNoFloor}},
      {"walled-in room", [](MapRecord& m) { Box(m, 10, 10, 14, 14, 2); }, {P::kUnreachableFloor}},
      {"start walled in", [](MapRecord& m) { Box(m, 0, 0, 2, 2, 4); }, {P::kUnreachableFloor}},
      {"reached only across the edge",
       [](MapRecord& m) {
         // A full wall column splits the map, yet nothing is reported, since the floor on either
         // side still meets across the open side edges.
         for (int r = 0; r < kMapRows; ++r) m.tiles[TileIndex(20, r)] = 1;
       },
       {}},
      {"edge walls close the way round",
       [](MapRecord& m) {
         for (int r = 0; r < kMapRows; ++r) m.tiles[TileIndex(20, r)] = 1;
         // Walling the border column too closes that way round, so part of the floor is cut off.
         for (int r = 0; r < kMapRows; ++r) m.tiles[TileIndex(0, r)] = 1;
       },
       {P::kUnreachableFloor}},
      // Crossing an open edge, a monster looks at the border cell only and
      // walks on into the cell after it.
      {"wall in column 1 beside an open row",
       [](MapRecord& m) { m.tiles[TileIndex(1, 5)] = 1; },
       {P::kWallsBeyondOpenEdges}},
      {"wall in column 38",
       [](MapRecord& m) { m.tiles[TileIndex(38, 9)] = 2; },
       {P::kWallsBeyondOpenEdges}},
      {"walls in rows 1 and 27, one finding",
       [](MapRecord& m) { m.tiles[TileIndex(5, 1)] = 1, m.tiles[TileIndex(6, 27)] = 4; },
       {P::kWallsBeyondOpenEdges}},
      {"border closed on one side",
       [](MapRecord& m) { m.tiles[TileIndex(1, 5)] = 1, m.tiles[TileIndex(39, 5)] = 1; },
       {}},
      {"border closed on the other side",
       [](MapRecord& m) { m.tiles[TileIndex(5, 27)] = 1, m.tiles[TileIndex(5, 0)] = 3; },
       {}},
      {"wall further in", [](MapRecord& m) { m.tiles[TileIndex(2, 5)] = 1; }, {}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh map so changes never carry over, and every finding must name
    // map 1, the only map in the file.
    MapRecord map = GoodMap();
    c.change(map);
    MapsReport report = CheckMapsData(FileOf(map));
    EXPECT_EQ(report.mapCount, 1) << c.what;
    EXPECT_EQ(Problems(report), c.expected) << c.what;
    for (const MapsFinding& f : report.findings) EXPECT_EQ(f.mapNumber, 1) << c.what;
  }
}

TEST(CheckMaps, FindsDamagedFiles) {
  // "short" drops the last byte of three maps, so two whole maps are counted; "count only"
  // promises three and holds none; "long" has one spare byte after three.
  std::vector<uint8_t> three = FileOf(GoodMap(), 3);
  std::vector<uint8_t> longer = three;
  longer.push_back(0);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int maps;
    std::vector<P> expected;
  } cases[] = {
      {"empty file", {}, 0, {P::kNoMaps}},
      {"no maps", {0}, 0, {P::kNoMaps}},
      {"short", std::vector<uint8_t>(three.begin(), three.end() - 1), 2, {P::kFileShort}},
      {"count only", {3}, 0, {P::kFileShort}},
      {"long", longer, 3, {P::kFileLong}},
  };
  for (const Case& c : cases) {
    MapsReport report = CheckMapsData(c.bytes);
    EXPECT_EQ(report.mapCount, c.maps) << c.what;
    EXPECT_EQ(Problems(report), c.expected) << c.what;
  }
}

TEST(CheckMaps, NamesMapsAsTheEditorCountsThem) {
  TempDir dir;
  MapRecord bad = GoodMap();
  bad.tiles[TileIndex(1, 1)] = 2;
  std::vector<uint8_t> bytes = FileOf(GoodMap(), 3);
  // The third record is overwritten, at offset 1 + 2 * kMapRecordBytes, and the report calls it
  // map 3: numbering starts at 1.
  EncodeMapRecord(bad, &bytes[1 + 2 * kMapRecordBytes]);
  WriteFileBytes(dir.Path("maps.dat"), bytes);

  std::ostringstream out, err;
  // A file with any problem, like a missing file later, gives 1; a clean file gives 0.
  EXPECT_EQ(CheckLevels(dir.Path("maps.dat"), out, err), 1);
  EXPECT_NE(out.str().find("map 3: the player's start cell (column 1, row 1) is a wall of kind 2"),
            std::string::npos)
      << out.str();

  WriteFileBytes(dir.Path("good.dat"), FileOf(GoodMap(), 2));
  std::ostringstream okOut;
  EXPECT_EQ(CheckLevels(dir.Path("good.dat"), okOut, err), 0);
  const std::string ok = okOut.str();
  // One line per map with its creatures (and its warnings), then the verdict.
  EXPECT_NE(ok.find("map 2: soldier; starting 40, minimum 20\n"), std::string::npos) << ok;
  // Searching back from size() - 2 skips the final newline, so this lands on the first character
  // of the last line.
  const std::size_t lastLine = ok.rfind('\n', ok.size() - 2) + 1;
  // The verdict must begin at that line's first colon, right after whatever names the file.
  EXPECT_EQ(ok.substr(lastLine).find(": ok, 2 maps"), ok.substr(lastLine).find(':')) << ok;

  EXPECT_EQ(CheckLevels(dir.Path("missing.dat"), okOut, err), 1);
}

// The count byte cannot describe more than 255 maps, so that is all of a
// file check and unpack read: a file of gigabytes is checked in the memory a
// full maps.dat takes.
TEST(CheckMaps, AHugeFileIsReadNoFurtherThanItsMapsCanReach) {
  TempDir dir;
  const std::string file = dir.Path("maps.dat");
  WriteFileBytes(file, FileOf(GoodMap(), 2));
  // 1 << 30 is 1073741824, so the file is 3221225472 bytes.
  const uint64_t size = uint64_t(3) << 30;  // sparse: takes no room on the disk
  std::filesystem::resize_file(file, size);
  // Everything past the count byte and two records is surplus, and both commands must state that
  // exact number.
  const uint64_t after = size - (1 + 2 * kMapRecordBytes);
  const std::string said = "the file has " + std::to_string(after) + " bytes after its 2 maps";

  // Checking must fail on the surplus bytes, while unpacking must still succeed with a warning and
  // write exactly two maps, 01 and 02.
  auto checkAndUnpack = [&]() {
    std::ostringstream out, err;
    const bool checked = CheckLevels(file, out, err) == 1 &&
                         out.str().find(said) != std::string::npos &&
                         out.str().find("of 2 maps affected") != std::string::npos;
    const bool unpacked = UnpackLevels(file, dir.Path("maps"), err) == 0 &&
                          err.str().find(said) != std::string::npos &&
                          std::filesystem::exists(dir.Path("maps/02.map")) &&
                          !std::filesystem::exists(dir.Path("maps/03.map"));
    return checked && unpacked;
  };
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer reserves far more address space than any limit here allows.
  EXPECT_TRUE(checkAndUnpack());
#else
  // In a child limited to 256 MB of address space: reading the whole file
  // would fail there.
  const pid_t child = fork();
  if (child == 0) {
    // 256u << 20 is 268435456 bytes, used as both the soft and the hard limit so the child cannot
    // raise it.
    const rlimit limit = {256u << 20, 256u << 20};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    try {
      _exit(checkAndUnpack() ? 0 : 1);
    } catch (...) {
      _exit(4);  // out of memory: the file was read whole
    }
  }
  int status = 0;
  // Exit 3 means the limit could not be set, 1 a wrong result and 4 a thrown exception; only 0
  // passes.
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(0, WEXITSTATUS(status));
#endif
}

TEST(CheckMaps, NamesTheWallsMonstersWalkIntoAtOpenEdges) {
  TempDir dir;
  MapRecord map = GoodMap();
  map.tiles[TileIndex(1, 1)] = 1;  // beside both open borders: named once
  map.tiles[TileIndex(38, 12)] = 3;
  map.tiles[TileIndex(20, 27)] = 2;
  map.tiles[TileIndex(0, 20)] = 1;  // closes the border of row 20
  // Not listed, because the border cell beside it is a wall and no monster crosses there.
  map.tiles[TileIndex(1, 20)] = 1;
  WriteFileBytes(dir.Path("maps.dat"), FileOf(map));

  std::ostringstream out, err;
  EXPECT_EQ(CheckLevels(dir.Path("maps.dat"), out, err), 1);
  EXPECT_NE(out.str().find("map 1: monsters crossing an open edge walk into the walls at "
                           "(column 1, row 1), (column 38, row 12), (column 20, row 27);"),
            std::string::npos)
      << out.str();
  // A warning only: the game and the editor load such a map as any other.
  MapList maps;
  // The map still loads, even though the check above returned 1 for it.
  EXPECT_TRUE(ReadMaps(maps, dir.Path("maps.dat").c_str()));
  EXPECT_EQ(maps.size(), 1u);
}

}  // namespace
