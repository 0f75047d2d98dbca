// What rockets, grenades, berzerkers and eggs share when they blow up.
#pragma once

#include <cstdint>

class CGameObject;

constexpr uint16_t kRedRing = 0xF800;     // rockets and grenades
constexpr uint16_t kYellowRing = 0xFFE0;  // berzerkers and eggs

// The ring, one hit (source as hitter) on every live, vulnerable object filed
// within two cells of the source's cell, and the large burst. The block is
// clipped at the arena's edges. A hit may set off another explosion, which
// collects its own block afresh.
void BlastArea(CGameObject* source, uint16_t ringColour);
