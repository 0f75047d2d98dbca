/*
 * Keeps the entries best first, decides whether and where a score enters, and turns the table to
 * and from text. The text is a header line, then one line per entry holding score, level, letters,
 * date or "-", and replay name. Decode clears the table first and fills it only once every line
 * passes.
 */
#include "game/records/score_table.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

constexpr const char kHeader[] = "ZENTRAVOK SCORES 1";

bool IsDate(const std::string& text) {
  // Any month from 1 to 12 and any day from 1 to 31 pass; the year is not limited beyond its four
  // digits.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const int month = std::stoi(text.substr(5, 2));
  const int day = std::stoi(text.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool ParseNumber(const std::string& word, int32_t limit, int32_t* value) {
  // Ten digits at most keeps the int64 sum below overflow before it is compared with the limit.
  if (word.empty() || word.size() > 10) return false;
  int64_t result = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    result = result * 10 + (c - '0');
  }
  if (result > limit) return false;
  *value = static_cast<int32_t>(result);
  return true;
}

}  // namespace

bool IsReplayName(const std::string& name) {
  // Names of four characters or fewer give a stem of 0 and fail; "game-1.zvr" has a stem of 6.
  const size_t stem = name.size() >= 4 ? name.size() - 4 : 0;
  if (stem == 0 || stem > 60 || name.compare(stem, 4, ".zvr") != 0) return false;
  for (size_t i = 0; i < stem; ++i) {
    const char c = name[i];
    const bool fits = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!fits) return false;
  }
  return true;
}

bool CScoreTable::Qualifies(int32_t score) const {
  if (score <= 0) return false;
  // A full table needs a score strictly above the tenth, so a tie with the last entry does not
  // enter.
  return entries.size() < kScoreTableSize || score > entries.back().score;
}

int CScoreTable::Insert(const ScoreEntry& entry, std::vector<ScoreEntry>* dropped) {
  if (!Qualifies(entry.score)) return -1;
  size_t at = 0;
  while (at < entries.size() && entries[at].score >= entry.score) ++at;
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), entry);
  // Because a qualifying score beats the last entry, the one dropped is never the new one, and the
  // returned index stays inside the table.
  while (entries.size() > kScoreTableSize) {
    if (dropped != nullptr) dropped->push_back(entries.back());
    entries.pop_back();
  }
  return static_cast<int>(at);
}

void CScoreTable::SetLetters(int index, const char letters[3]) {
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  std::memcpy(entries[static_cast<size_t>(index)].letters, letters, 3);
  entries[static_cast<size_t>(index)].letters[3] = '\0';
}

std::string CScoreTable::Encode() const {
  std::string text = std::string(kHeader) + "\n";
  for (const ScoreEntry& entry : entries) {
    char line[160];
    // An empty date is written as "-" so every line keeps five words.
    std::snprintf(line, sizeof line, "%d %d %s %s %s\n", static_cast<int>(entry.score),
                  static_cast<int>(entry.level), entry.letters,
                  entry.date.empty() ? "-" : entry.date.c_str(), entry.replay.c_str());
    text += line;
  }
  return text;
}

bool CScoreTable::Decode(const std::string& text, std::string* error) {
  entries.clear();
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) {
    *error = "its first line is not \"" + std::string(kHeader) + "\"";
    return false;
  }
  std::vector<ScoreEntry> read;
  int number = 1;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    std::string score, level, letters, date, replay, extra;
    words >> score >> level >> letters >> date >> replay;
    ScoreEntry entry;
    // A missing word leaves its string empty, which the number and size checks reject. A sixth
    // word also rejects the line.
    bool fits = !(words >> extra) && ParseNumber(score, INT32_MAX, &entry.score) &&
                entry.score > 0 && ParseNumber(level, INT32_MAX, &entry.level) &&
                letters.size() == 3 && (date == "-" || IsDate(date)) && IsReplayName(replay);
    for (char c : letters) fits = fits && c >= 'A' && c <= 'Z';
    // Scores may repeat but never rise, the order Insert keeps.
    if (fits && !read.empty() && read.back().score < entry.score) fits = false;
    if (!fits || read.size() == kScoreTableSize) {
      *error = "line " + std::to_string(number) + " is not an entry in its place";
      return false;
    }
    std::memcpy(entry.letters, letters.c_str(), 4);
    entry.date = date == "-" ? "" : date;
    entry.replay = replay;
    read.push_back(entry);
  }
  // A last line with no newline is refused even when it parsed.
  if (!text.empty() && text.back() != '\n') {
    *error = "it ends in the middle of a line";
    return false;
  }
  entries = std::move(read);
  return true;
}
