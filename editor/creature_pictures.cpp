/*
 * Maps a creature id to its editor picture, or kUnknownCreaturePicture when unlisted.
 */
#include "editor/creature_pictures.h"

#include "game/monsters/creature_kinds.h"

int CreaturePicture(int id) {
  const CreatureKind* kind = FindCreatureKind(id);
  return kind != nullptr ? kind->editorPicture : kUnknownCreaturePicture;
}
