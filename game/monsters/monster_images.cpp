/*
 * Loads four consecutive pictures from first into one frame's facing slots.
 */
#include "game/monsters/base_monster.h"
#include "platform/graphics.h"

void CBaseMonster::LoadFacingImages(int first, int frame) {
  CGraphics* graphics = CGraphics::Instance();
  for (int d = 0; d < 4; ++d) images[d][frame] = graphics->GetImage(first + d);
}
