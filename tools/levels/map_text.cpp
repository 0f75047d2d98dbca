/*
 * Converts one map between its MapRecord and a line-based text form. MapTextParser reads the text
 * line by line, drops '#' comments, sends one-word lines to the grid and the rest to keyword
 * handling, and Finish then checks the required lines and applies the `tile` overrides.
 * FormatMapText writes a record in the same form, choosing the long creature form when the short
 * one would lose ids. ShownText escapes text and paths for messages.
 */
#include "tools/levels/map_text.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "game/monsters/creature_kinds.h"

namespace {

// A symbol's position in this string is its tile value, so '.' is floor (0) and '1'..'4' are
// walls.
constexpr char kCellSymbols[] = ".1234";  // tile values 0..4
constexpr char kInvisibleSymbol = '*';
// Every character the word splitting skips, so that a line that trims to
// something always holds a first word.
constexpr char kBlanks[] = " \t\n\v\f\r";

char SymbolOf(uint8_t tile) {
  // Every value from 5 to 255 prints as '*'; values other than 5 come back through `tile` lines.
  return tile <= 4 ? kCellSymbols[tile] : kInvisibleSymbol;
}

std::string Trim(const std::string& s) {
  std::string::size_type first = s.find_first_not_of(kBlanks);
  if (first == std::string::npos) return "";
  std::string::size_type last = s.find_last_not_of(kBlanks);
  // For "  ab \r", first is 2 and last is 3, giving "ab".
  return s.substr(first, last - first + 1);
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// Plain decimal only: "+5", "0x10" or "7a" in a map are typing mistakes.
bool ParseNumber(const std::string& word, int limit, int& value) {
  // Four digits at most keep `value` far from int overflow before it is compared with `limit`.
  if (word.empty() || word.size() > 4) return false;
  value = 0;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  // Leading zeros are accepted: "0255" is 255, while "256" fails against a limit of 255.
  return value <= limit;
}

// Names of the creature ids in use, comma-separated, "unknown" where CreatureName gives none;
// FormatMapText puts them in a comment.
std::string CreatureList(const MapRecord& map) {
  std::string names;
  for (int i = 0; i < map.UsedCreatureCount(); ++i) {
    const char* name = CreatureName(map.creatureIds[i]);
    if (!names.empty()) names += ", ";
    names += name ? name : "unknown";
  }
  return names;
}

// Holds references to the file name and the record, so both must outlive Parse; its counters never
// reset, so each parser serves one text.
class MapTextParser {
 public:
  MapTextParser(const std::string& fileName, MapRecord& map) : fileName_(fileName), map_(map) {}

  bool Parse(const std::string& text) {
    // Some editors begin a UTF-8 file with a byte-order mark.
    const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::istringstream in(text.substr(start));
    std::string raw;
    while (std::getline(in, raw)) {
      // Every physical line is counted, blank and comment lines too, so messages name the line as
      // it appears in the file.
      ++lineNumber_;
      std::string line = Trim(raw.substr(0, raw.find('#')));
      if (line.empty()) continue;
      // A line of one word that is no keyword is a grid row, so a mistyped
      // cell is reported as such even at the start of a row.
      bool grid = !IsKeyword(Words(line)[0]) && line.find_first_of(kBlanks) == std::string::npos;
      // Parsing stops at the first bad line; the record is then left part-filled.
      bool ok = grid ? GridLine(line) : KeywordLine(line);
      if (!ok) return false;
    }
    return Finish();
  }

  const std::string& error() const { return error_; }

 private:
  struct TileLine {
    int line, column, row, value;
  };

  // Messages about one line carry the line number; FailFile is for what the whole file lacks.
  bool Fail(const std::string& what) {
    error_ = ShownPath(fileName_) + ":" + std::to_string(lineNumber_) + ": " + ShownText(what);
    return false;
  }

  bool FailFile(const std::string& what) {
    error_ = ShownPath(fileName_) + ": " + what;
    return false;
  }

  static bool IsKeyword(const std::string& word) {
    for (const char* key :
         {"minimum-creatures", "starting-creatures", "creature-count", "creature-ids", "tile"}) {
      if (word == key) return true;
    }
    return false;
  }

  bool KeywordLine(const std::string& line) {
    std::vector<std::string> words = Words(line);
    const std::string& key = words[0];
    std::vector<std::string> values(words.begin() + 1, words.end());
    if (key == "minimum-creatures" || key == "starting-creatures" || key == "creature-count") {
      int value;
      if (values.size() != 1 || !ParseNumber(values[0], 255, value)) {
        return Fail(key + " needs one number 0..255");
      }
      // Each keyword remembers the line it first appeared on; 0 means not yet seen, since lines
      // count from 1.
      int& seen = key == "minimum-creatures"    ? minimumLine_
                  : key == "starting-creatures" ? startingLine_
                                                : countLine_;
      if (seen) return Fail(key + " given twice (first on line " + std::to_string(seen) + ")");
      seen = lineNumber_;
      uint8_t& field = key == "minimum-creatures"    ? map_.minimumCreatures
                       : key == "starting-creatures" ? map_.startingCreatures
                                                     : map_.creatureCount;
      field = static_cast<uint8_t>(value);
      return true;
    }
    if (key == "creature-ids") {
      if (idsLine_) {
        return Fail("creature-ids given twice (first on line " + std::to_string(idsLine_) + ")");
      }
      idsLine_ = lineNumber_;
      // kCreatureSlots is the eight id slots the message names.
      if (values.size() > kCreatureSlots) return Fail("creature-ids takes at most 8 ids");
      for (std::size_t i = 0; i < values.size(); ++i) {
        int id;
        if (!ParseNumber(values[i], 255, id))
          return Fail("creature id '" + values[i] + "' is not a number 0..255");
        // Slots past those listed keep what the record held, which ParseMapText resets before
        // parsing.
        map_.creatureIds[i] = static_cast<uint8_t>(id);
      }
      idsListed_ = static_cast<int>(values.size());
      return true;
    }
    if (key == "tile") {
      // Tile lines are only collected here and applied in Finish, since one may come before the
      // grid row it changes.
      TileLine t{lineNumber_, 0, 0, 0};
      if (values.size() != 3 || !ParseNumber(values[0], kMapColumns - 1, t.column) ||
          !ParseNumber(values[1], kMapRows - 1, t.row) || !ParseNumber(values[2], 255, t.value)) {
        return Fail("tile needs COLUMN (0..39) ROW (0..28) VALUE");
      }
      // Values below 5 belong in the grid; 5 itself is accepted though a '*' already means it.
      if (t.value < kDefaultInvisibleWall) {
        return Fail("tile values 0..4 are drawn in the grid; tile lines are for 5..255");
      }
      for (const TileLine& other : tiles_) {
        if (other.column == t.column && other.row == t.row) {
          return Fail("tile " + values[0] + " " + values[1] + " given twice (first on line " +
                      std::to_string(other.line) + ")");
        }
      }
      tiles_.push_back(t);
      return true;
    }
    return Fail("unknown line '" + key +
                "'; expected minimum-creatures, starting-creatures, creature-ids, "
                "creature-count, tile or a grid row");
  }

  bool GridLine(const std::string& line) {
    if (rows_ == kMapRows) return Fail("more than 29 grid rows");
    if (line.size() != static_cast<std::size_t>(kMapColumns)) {
      return Fail("grid row " + std::to_string(rows_) + " has " + std::to_string(line.size()) +
                  " cells; a row has 40");
    }
    for (int c = 0; c < kMapColumns; ++c) {
      char s = line[c];
      // A NUL byte is kept from strchr, which would match the string's terminator and read it as
      // tile 5.
      const char* known = s ? std::strchr(kCellSymbols, s) : nullptr;
      uint8_t tile;
      if (known) {
        tile = static_cast<uint8_t>(known - kCellSymbols);
      } else if (s == kInvisibleSymbol) {
        tile = kDefaultInvisibleWall;
      } else {
        return Fail(std::string("unknown cell '") + s + "' in column " + std::to_string(c) +
                    "; cells are . 1 2 3 4 *");
      }
      // rows_ is this row's number: grid rows fill the map in the order they appear, wherever they
      // sit among keyword lines.
      map_.tiles[TileIndex(c, rows_)] = tile;
    }
    ++rows_;
    return true;
  }

  bool Finish() {
    if (!minimumLine_) return FailFile("no minimum-creatures line");
    if (!startingLine_) return FailFile("no starting-creatures line");
    if (!idsLine_) return FailFile("no creature-ids line (it may list no ids)");
    if (rows_ != kMapRows) {
      return FailFile("the grid has " + std::to_string(rows_) + " rows; a map has 29");
    }
    // Without its own line the count is what was listed, so a hand-written
    // map cannot leave stale ids in use by accident.
    if (!countLine_) map_.creatureCount = static_cast<uint8_t>(idsListed_);
    for (const TileLine& t : tiles_) {
      uint8_t& tile = map_.tiles[TileIndex(t.column, t.row)];
      // A tile line must land on a '*' cell, still 5 from the grid; "tile 3 4 9" on a '.' fails,
      // and lineNumber_ is moved back so the message names the tile line.
      if (tile != kDefaultInvisibleWall) {
        lineNumber_ = t.line;
        return Fail("tile " + std::to_string(t.column) + " " + std::to_string(t.row) +
                    " is not a '*' cell in the grid");
      }
      tile = static_cast<uint8_t>(t.value);
    }
    return true;
  }

  const std::string& fileName_;
  MapRecord& map_;
  std::string error_;
  int lineNumber_ = 0;
  int rows_ = 0;
  int minimumLine_ = 0, startingLine_ = 0, countLine_ = 0, idsLine_ = 0;
  int idsListed_ = 0;
  std::vector<TileLine> tiles_;
};

}  // namespace

// `limit` counts output characters, and each escape adds four, so the result can pass `limit` by
// up to three before "..." is added; "abc" with a limit of 2 gives "ab...".
std::string ShownText(const std::string& text, std::size_t limit) {
  std::string shown;
  std::size_t i = 0;
  for (; i < text.size() && shown.size() < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      shown += text[i];
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    }
  }
  if (i < text.size()) shown += "...";
  return shown;
}

std::string FormatMapText(const MapRecord& map, const std::string& title) {
  std::ostringstream out;
  if (!title.empty()) out << "# " << title << "\n";
  out << "minimum-creatures " << int(map.minimumCreatures) << "\n";
  out << "starting-creatures " << int(map.startingCreatures) << "\n";

  // The short form lists just the ids in use; ids left behind beyond the
  // count, or a count above 8, need the long form to survive a round trip.
  bool staleIds = map.creatureCount > kCreatureSlots;
  for (int i = map.creatureCount; i < kCreatureSlots && !staleIds; ++i) {
    staleIds = map.creatureIds[i] != 0;
  }
  int listed = staleIds ? kCreatureSlots : map.creatureCount;
  if (staleIds) out << "creature-count " << int(map.creatureCount) << "\n";
  out << "creature-ids";
  for (int i = 0; i < listed; ++i) out << " " << int(map.creatureIds[i]);
  if (map.UsedCreatureCount() > 0) out << "  # " << CreatureList(map);
  out << "\n\n";

  // Two ruler lines give each column's tens and units digit above the grid.
  out << "# 0000000000111111111122222222223333333333\n"
         "# 0123456789012345678901234567890123456789\n";
  for (int r = 0; r < kMapRows; ++r) {
    // The two-space indent and the trailing row comment are stripped by Trim and the '#' cut when
    // parsed.
    out << "  ";
    for (int c = 0; c < kMapColumns; ++c) out << SymbolOf(map.tiles[TileIndex(c, r)]);
    out << "  # " << r << "\n";
  }
  bool tileHeader = false;
  for (int c = 0; c < kMapColumns; ++c) {
    for (int r = 0; r < kMapRows; ++r) {
      int tile = map.tiles[TileIndex(c, r)];
      // Value 5 is what a bare '*' means, so only values above it need lines, written column by
      // column.
      if (tile <= kDefaultInvisibleWall) continue;
      if (!tileHeader) out << "\n# invisible walls: column row value\n";
      tileHeader = true;
      out << "tile " << c << " " << r << " " << tile << "\n";
    }
  }
  return out.str();
}

bool ParseMapText(const std::string& text, const std::string& fileName, MapRecord& map,
                  std::string& error) {
  // Starting from a fresh record gives every field its default before the text sets any.
  map = MapRecord();
  MapTextParser parser(fileName, map);
  if (parser.Parse(text)) return true;
  error = parser.error();
  return false;
}
