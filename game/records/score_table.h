// The ten best games: score, level reached, the player's three letters, the
// day where the machine knows it, and the recorded game that proves it. Kept
// as a short text file, one entry a line, best first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kScoreTableSize = 10;

struct ScoreEntry {
  int32_t score = 0;
  int32_t level = 0;        // level index reached, counted from 0
  char letters[4] = "AAA";  // three of A..Z
  std::string date;         // YYYY-MM-DD, or empty where there is no clock
  std::string replay;       // the recorded game's file name in the replays folder
};

class CScoreTable {
 public:
  const std::vector<ScoreEntry>& Entries() const { return entries; }
  // Whether a game with this score would enter the table.
  bool Qualifies(int32_t score) const;
  // Puts the entry in its place (after the equal scores already there) and
  // returns its index, or -1 when it does not enter. An entry pushed out of
  // the table is handed back through `dropped`.
  int Insert(const ScoreEntry& entry, std::vector<ScoreEntry>* dropped);
  void SetLetters(int index, const char letters[3]);

  std::string Encode() const;
  // False, with the first fault in `error`, for anything that is not a table
  // this game wrote; the table is then empty.
  bool Decode(const std::string& text, std::string* error);

 private:
  std::vector<ScoreEntry> entries;
};

// A replay's file name as the table keeps it: letters, digits and '-' before
// ".zvr", so it can never name a file outside the replays folder.
bool IsReplayName(const std::string& name);
