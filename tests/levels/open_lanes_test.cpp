/*
 * Tests FindOpenLanes on a map walled all round, where rows or columns are opened into lanes
 * running from edge to edge. Each warning kind appears at most once, in the order start row, start
 * column, other rows, other columns, and the text names each lane. DescribeCreatures is tested
 * too: repeated ids are counted, and only the first creatureCount ids are read.
 */
#include "tools/levels/open_lanes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using W = LaneWarning;

// Walls all round the border: no lane runs from edge to edge.
MapRecord WalledMap() {
  // The border rows get kind 1 and the border columns kind 2; the columns are written second, so
  // the four corners end as kind 2.
  MapRecord map;
  for (int c = 0; c < kMapColumns; ++c) {
    map.tiles[TileIndex(c, 0)] = 1;
    map.tiles[TileIndex(c, kMapRows - 1)] = 1;
  }
  for (int r = 0; r < kMapRows; ++r) {
    map.tiles[TileIndex(0, r)] = 2;
    map.tiles[TileIndex(kMapColumns - 1, r)] = 2;
  }
  return map;
}

void OpenRow(MapRecord& map, int row) {
  // The border cells are opened too, so the row runs from edge to edge; the columns are then
  // opened the same way.
  for (int c = 0; c < kMapColumns; ++c) map.tiles[TileIndex(c, row)] = 0;
}
void OpenColumn(MapRecord& map, int column) {
  for (int r = 0; r < kMapRows; ++r) map.tiles[TileIndex(column, r)] = 0;
}

TEST(OpenLanes, WarnsOncePerRule) {
  struct Case {
    const char* what;
    std::function<void(MapRecord&)> change;
    std::vector<W> expected;
  } cases[] = {
      {"walled border", [](MapRecord&) {}, {}},
      {"start row open", [](MapRecord& m) { OpenRow(m, 1); }, {W::kStartRowOpen}},
      {"start column open", [](MapRecord& m) { OpenColumn(m, 1); }, {W::kStartColumnOpen}},
      {"other rows open", [](MapRecord& m) { OpenRow(m, 5), OpenRow(m, 27); }, {W::kRowsOpen}},
      {"border row open", [](MapRecord& m) { OpenRow(m, 0); }, {W::kRowsOpen}},
      {"other column open", [](MapRecord& m) { OpenColumn(m, 38); }, {W::kColumnsOpen}},
      {"an invisible wall closes the row",
       [](MapRecord& m) { OpenRow(m, 1), m.tiles[TileIndex(20, 1)] = 9; },
       {}},
      {"everything open",
       [](MapRecord& m) { std::fill(m.tiles, m.tiles + kMapTiles, 0); },
       {W::kStartRowOpen, W::kStartColumnOpen, W::kRowsOpen, W::kColumnsOpen}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh walled map, and only the warning kinds are compared, in the
    // order they were found.
    MapRecord map = WalledMap();
    c.change(map);
    std::vector<W> found;
    for (const LaneFinding& f : FindOpenLanes(map)) found.push_back(f.warning);
    EXPECT_EQ(found, c.expected) << c.what;
  }
}

TEST(OpenLanes, NamesTheLanes) {
  MapRecord map = WalledMap();
  OpenRow(map, 5);
  OpenRow(map, 7);
  OpenColumn(map, 20);
  const std::vector<LaneFinding> found = FindOpenLanes(map);
  // Rows 5 and 7 share one finding and column 20 makes the second, so lanes of one kind are
  // grouped into one sentence.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(found[0].text.find("rows 5, 7 "), std::string::npos) << found[0].text;
  EXPECT_NE(found[1].text.find("column 20 "), std::string::npos) << found[1].text;
}

TEST(OpenLanes, DescribesTheCreatures) {
  MapRecord map;
  map.startingCreatures = 12;
  map.minimumCreatures = 8;
  EXPECT_EQ(DescribeCreatures(map), "no creatures; starting 12, minimum 8");
  map.creatureCount = 3;
  // Ids 2, 5, 2 print as "soldier x2, beav": repeats are counted in the order each id first
  // appears.
  map.creatureIds[0] = 2, map.creatureIds[1] = 5, map.creatureIds[2] = 2;
  map.creatureIds[3] = 9;  // beyond the count: never sent in
  EXPECT_EQ(DescribeCreatures(map), "soldier x2, beav; starting 12, minimum 8");
}

}  // namespace
