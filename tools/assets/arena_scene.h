// A still of the arena as the game draws it: the four wall kinds in rooms,
// corridors and corners, every creature in every facing, the player, shots,
// explosives and disks, and the status strip. For judging the art in context.
#pragma once

#include "tools/assets/contact_sheet.h"

// 320 x 240, drawn with the game's own wall and sprite drawing.
Sheet BuildArenaScene();
