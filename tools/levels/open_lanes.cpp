/*
 * Finds rows and columns whose every tile is 0, which the map treats as floor, and words them as
 * warnings. The start row and the start column each get their own warning. The other open rows and
 * the other open columns are grouped into one finding each, with a list of their numbers.
 * DescribeCreatures summarises a map's creature mix for the check's report and folds repeated ids
 * into one entry with a count.
 */
#include "tools/levels/open_lanes.h"

#include "game/monsters/creature_kinds.h"

namespace {

// The player enters at cell (1, 1) facing right.
constexpr int kStartColumn = 1;
constexpr int kStartRow = 1;

// A row is open only if every tile in it is 0, and the first nonzero tile ends the scan;
// ColumnOpen below does the same down a column.
bool RowOpen(const MapRecord& map, int row) {
  for (int c = 0; c < kMapColumns; ++c) {
    if (map.tiles[TileIndex(c, row)] != 0) return false;
  }
  return true;
}

bool ColumnOpen(const MapRecord& map, int column) {
  for (int r = 0; r < kMapRows; ++r) {
    if (map.tiles[TileIndex(column, r)] != 0) return false;
  }
  return true;
}

// Joins the numbers with commas, so {3, 7, 12} gives "3, 7, 12"; an empty list gives an empty
// string.
std::string NumberList(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(numbers[i]);
  }
  return text;
}

// Picks "is" for one lane and "are" for more, so the text agrees with the "row" or "rows" that the
// caller puts in front of it.
std::string FloorEdgeToEdge(std::size_t lanes) {
  return lanes == 1 ? " is floor from edge to edge: shots fired along it circle for ever"
                    : " are floor from edge to edge: shots fired along them circle for ever";
}

}  // namespace

std::vector<LaneFinding> FindOpenLanes(const MapRecord& map) {
  std::vector<LaneFinding> found;
  if (RowOpen(map, kStartRow)) {
    found.push_back({LaneWarning::kStartRowOpen,
                     "the start row " + std::to_string(kStartRow) +
                         " is floor from edge to edge: a shot the player fires as it enters "
                         "comes round the arena back at it"});
  }
  if (ColumnOpen(map, kStartColumn)) {
    found.push_back({LaneWarning::kStartColumnOpen,
                     "the start column " + std::to_string(kStartColumn) +
                         " is floor from edge to edge: a shot fired along it comes round the "
                         "arena back at the player's start"});
  }
  // The start row and the start column are skipped here so that they are not reported twice: with
  // rows 1, 5 and 9 open, row 1 has its own warning and this finding reads "rows 5, 9 are floor
  // ...".
  std::vector<int> rows, columns;
  for (int r = 0; r < kMapRows; ++r) {
    if (r != kStartRow && RowOpen(map, r)) rows.push_back(r);
  }
  for (int c = 0; c < kMapColumns; ++c) {
    if (c != kStartColumn && ColumnOpen(map, c)) columns.push_back(c);
  }
  if (!rows.empty()) {
    found.push_back({LaneWarning::kRowsOpen, std::string(rows.size() == 1 ? "row " : "rows ") +
                                                 NumberList(rows) + FloorEdgeToEdge(rows.size())});
  }
  if (!columns.empty()) {
    found.push_back(
        {LaneWarning::kColumnsOpen, std::string(columns.size() == 1 ? "column " : "columns ") +
                                        NumberList(columns) + FloorEdgeToEdge(columns.size())});
  }
  return found;
}

std::string DescribeCreatures(const MapRecord& map) {
  // Ids may repeat to weight the mix: each kind once, with its share.
  std::vector<int> ids, shares;
  for (int i = 0; i < map.UsedCreatureCount(); ++i) {
    int id = map.creatureIds[i];
    // A linear search keeps the ids in the order they are first seen, so ids [3, 7, 3] give ids
    // [3, 7] with shares [2, 1], and the text names kind 3 with "x2" first.
    std::size_t k = 0;
    while (k < ids.size() && ids[k] != id) ++k;
    if (k == ids.size()) {
      ids.push_back(id);
      shares.push_back(0);
    }
    ++shares[k];
  }
  std::string kinds;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const char* name = CreatureName(ids[k]);
    if (!kinds.empty()) kinds += ", ";
    // An id with no known name is shown by its number, as "id 42", rather than dropped.
    kinds += name != nullptr ? name : "id " + std::to_string(ids[k]);
    if (shares[k] > 1) kinds += " x" + std::to_string(shares[k]);
  }
  // With no used creatures the list part says so, and the starting and minimum counts are still
  // appended.
  if (kinds.empty()) kinds = "no creatures";
  return kinds + "; starting " + std::to_string(map.startingCreatures) + ", minimum " +
         std::to_string(map.minimumCreatures);
}
