// The arena's cell grid, shared by the screen, the levels file and the world.
#pragma once

constexpr int kMapColumns = 40;
constexpr int kMapRows = 29;
constexpr int kMapCells = kMapColumns * kMapRows;  // column-major: column * 29 + row
