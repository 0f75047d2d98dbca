// The high-score table on the title screen, shown in turn with the credits
// once the tutorial's captions have run their course.
#pragma once

#include <cstdint>

#include "game/records/score_table.h"

// Frames the credits and the table each stay before the other comes.
constexpr uint32_t kScoreBoardTurn = 600;

// `framesSinceCredits`: frames since the credits first came; an empty table
// is never shown.
bool ScoreBoardShown(const CScoreTable& table, uint32_t framesSinceCredits);

// Two columns of five inside the tutorial corridor, rows 163 to 203.
void DrawScoreBoard(const CScoreTable& table, uint16_t* buffer);
