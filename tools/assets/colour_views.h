// How a player sees the pictures: in grey (value alone) and as a red-green
// colour-blind player does (deuteranopia, after Vienot, Brettel and Mollon
// 1999, simulated in linear light). The art review writes its sheets in
// both views, and the image table test measures the creatures in them.
#pragma once

#include <cstdint>

enum class ColourView { Normal, Grey, Deuteranopia };

// Value of an RGB565 pixel as seen, 0..255 (the eye weighs green most).
double SeenValue(uint16_t pixel, ColourView view);

// The pixel as seen, back in RGB565.
uint16_t SeenPixel(uint16_t pixel, ColourView view);
