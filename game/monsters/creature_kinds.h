// The creature kinds: the monsters a map can hold (their ids are the levels
// file's creature ids) and the tutorial's dummy. One row per kind, read by the
// level manager's factory, the editor's picker, the level tools, the
// autopilot and the soak script (`zv-levels kinds`): a new kind is a row here
// and its class.
#pragma once

#include <cstdint>

#include "game/world/kinds.h"

// X(id, class, name, faction, picture, editor picture, picker cell)
//   faction: 0..3 for A..D, -1 for none. Picture: the first of the kind's four
//   facing images (left, up, right, down). Editor picture: what the editor's
//   slots and picker show. Picker cell: row * 4 + column in the editor's
//   picker, -1 where the editor does not offer the kind.
// The class names are only tokens here: the plain data needs no class.
#define ZV_CREATURE_KINDS(X)                                    \
  X(kKindChicken, CMChicken, "chicken", 0, 34, 34, 0)           \
  X(kKindZombie, CMZombie, "zombie", 1, 50, 50, 1)              \
  X(kKindSoldier, CMSoldier, "soldier", 2, 5, 5, 2)             \
  X(kKindLemonShark, CMLemonShark, "lemon shark", 3, 42, 42, 3) \
  X(kKindScorp, CMScorp, "scorp", 0, 97, 97, 4)                 \
  X(kKindBeav, CMBeav, "beav", 0, 57, 57, 8)                    \
  X(kKindWizard, CMWizard, "wizard", 3, 21, 21, 7)              \
  X(kKindGrim, CMGrim, "grim", 1, 17, 17, 5)                    \
  X(kKindRocketeer, CMRocketeer, "rocketeer", 2, 85, 85, 10)    \
  X(kKindBerzerker, CMBerzerker, "berzerker", 3, 61, 61, 11)    \
  X(kKindBiter, CMBiter, "biter", 1, 73, 73, 13)                \
  X(kKindGrenadeer, CMGrenadeer, "grenadeer", 2, 93, 93, 6)     \
  X(kKindLBug, CMLBug, "l-bug", 0, 81, 81, 12)                  \
  X(kKindEye, CMEye, "eye", 3, 9, 9, 15)                        \
  X(kKindJoust, CMJoust, "joust", 2, 13, 13, 14)                \
  X(kKindGhost, CMGhost, "ghost", 1, 101, 101, 9)               \
  X(kKindDummy, CMDummy, "dummy", -1, 56, 56, -1)

struct CreatureKind {
  int32_t id;
  const char* name;
  int8_t faction;
  int16_t picture;
  int16_t editorPicture;
  int8_t pickerCell;
};

// The rows in id order.
extern const CreatureKind kCreatureKinds[];
extern const int kCreatureKindCount;

// The kind's row, or nullptr for an id the game cannot create.
const CreatureKind* FindCreatureKind(int id);

// The kind's name ("lemon shark"), or nullptr for an id the game cannot create.
const char* CreatureName(int id);

// The first of the kind's four facing images; -1 for an unknown id.
int KindPicture(int id);

// The faction a kind fights for (0..3), or -1 for kinds outside the four.
int FactionOf(int32_t kind);
