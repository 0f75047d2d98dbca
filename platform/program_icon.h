// The programs' icon, drawn from the game's own art: the player's ship facing
// up, enlarged eight times, its black background transparent. The desktop
// window shows it, and the build writes it as the installed icon.
#pragma once

#include <cstdint>

constexpr int kProgramIconSize = 64;

// kProgramIconSize x kProgramIconSize pixels, row-major, 0xAARRGGBB.
void DrawProgramIcon(uint32_t* pixels);
