/*
 * Decides when the high-score table takes its turn with the credits and draws its entries in two
 * columns of five.
 */
#include "game/records/score_board.h"

#include <cstdio>

#include "platform/draw.h"

namespace {

constexpr uint16_t kHeadingColour = 0xFFF4;
constexpr uint16_t kBestColour = 0xFFE0;
constexpr uint16_t kEntryColour = 0xFFFF;

}  // namespace

bool ScoreBoardShown(const CScoreTable& table, uint32_t framesSinceCredits) {
  // With a turn of 600, frames 0 to 599 show the credits, 600 to 1199 the table, 1200 to 1799 the
  // credits again, and so on.
  return !table.Entries().empty() && (framesSinceCredits / kScoreBoardTurn) % 2 == 1;
}

void DrawScoreBoard(const CScoreTable& table, uint16_t* buffer) {
  DrawTextCentred("HIGH SCORES", 160, 163, kHeadingColour, buffer, 256);
  const auto& entries = table.Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const ScoreEntry& entry = entries[i];
    char line[48];
    // Rank and level are shown counted from 1: the best entry at level index 0 reads " 1 AAA
    // 500 L1".
    std::snprintf(line, sizeof line, "%2d %s %7d L%d", static_cast<int>(i + 1), entry.letters,
                  static_cast<int>(entry.score), static_cast<int>(entry.level) + 1);
    // Entries 0 to 4 go in the column at x 38 and entries 5 to 9 at x 164, with rows 8 apart from
    // y 168.
    const int column = static_cast<int>(i) / 5;
    const int row = static_cast<int>(i) % 5;
    DrawText(line, 38 + 126 * column, 171 + 8 * row - 3, i == 0 ? kBestColour : kEntryColour,
             buffer, 256);
  }
}
