/*
 * Copies the level's walls and every other live object out of the level and object manager
 * singletons into a WorldView, which reflects the world only at the moment of the call. ShipOf and
 * ShipCanAct read the ship directly.
 */
#include "tools/playtest/world_view.h"

#include "game/player/grenade.h"
#include "game/player/player.h"
#include "game/world/game_object.h"
#include "game/world/kinds.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"

WorldView SeeWorld(const CPlayer& ship, bool screenOnly) {
  WorldView view;
  const CLevelManager* levels = CLevelManager::Instance();
  for (int c = 0; c < kMapColumns; ++c) {
    // A cell is a wall whenever the level manager does not report it free. For example, column 2,
    // row 3 lands at index 2 * kMapRows + 3.
    for (int r = 0; r < kMapRows; ++r) view.wall[c * kMapRows + r] = !levels->IsFree(c, r);
  }
  for (const CGameObject* object : CObjectManager::Instance()->Objects()) {
    if (object == nullptr || object->dead || object == &ship) continue;
    if (screenOnly && (object->pendingPlacement || object->hiddenTimer != 0)) continue;
    SeenObject seen;
    seen.kind = object->kind;
    seen.x = object->x;
    seen.y = object->y;
    seen.dir = object->dir;
    // A screen-only view has already dropped unplaced objects, so there only a running materialise
    // timer marks an object as arriving.
    seen.arriving = object->pendingPlacement || object->materialiseTimer != 0;
    // The blast centre defaults to the object's own place. Only a grenade in a full view takes its
    // target instead.
    seen.blastX = object->x;
    seen.blastY = object->y;
    if (object->kind == kKindGrenade && !screenOnly) {
      const auto* grenade = static_cast<const CGrenade*>(object);
      seen.blastX = grenade->targetX;
      seen.blastY = grenade->targetY;
    }
    view.objects.push_back(seen);
  }
  return view;
}

ShipState ShipOf(const CPlayer& ship) {
  return {ship.x, ship.y, ship.dir};
}

bool ShipCanAct(const CPlayer* ship) {
  return ship != nullptr && !ship->dead && !ship->pendingPlacement && ship->materialiseTimer == 0 &&
         ship->freezeTimer == 0;
}
