#include "game/records/score_keeper.h"

#include <cstdio>

#include "game/records/record_files.h"
#include "platform/calendar.h"

CScoreKeeper* CScoreKeeper::Instance() {
  static CScoreKeeper* instance = new CScoreKeeper();
  return instance;
}

void CScoreKeeper::Open() {
  if (opened) return;
  opened = true;
  table = LoadScoreTable(&saves);
}

std::string CScoreKeeper::NextReplayName() const {
  // game-N.zvr, N one more than any the table names, so a name is never
  // taken twice while its game is in the table.
  long highest = 0;
  for (const ScoreEntry& entry : table.Entries()) {
    long number = 0;
    if (std::sscanf(entry.replay.c_str(), "game-%ld.zvr", &number) == 1 && number > highest) {
      highest = number;
    }
  }
  return "game-" + std::to_string(highest + 1) + ".zvr";
}

void CScoreKeeper::GameEnded(const Replay& replay) {
  Open();
  SaveReplay(kLastGameReplay, replay);
  if (replay.end != ReplayEnd::kGameOver || !table.Qualifies(replay.score)) return;
  ScoreEntry entry;
  entry.score = replay.score;
  entry.level = replay.level;
  CalendarDate date;
  if (TodaysDate(&date)) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month, date.day);
    entry.date = text;
  }
  entry.replay = NextReplayName();
  SaveReplay(entry.replay, replay);
  std::vector<ScoreEntry> dropped;
  entryIndex = table.Insert(entry, &dropped);
  for (const ScoreEntry& old : dropped) RemoveReplay(old.replay);
  // Kept at once with the first letters, so a game closed during the entry
  // still keeps its place.
  if (saves) SaveScoreTable(table);
}

void CScoreKeeper::EnterLetters(const char letters[3]) {
  if (entryIndex < 0) return;
  table.SetLetters(entryIndex, letters);
  entryIndex = -1;
  if (saves) SaveScoreTable(table);
}
