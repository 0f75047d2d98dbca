#include "game/world/creature_names.h"

namespace {

const char* const kNames[16] = {
    "chicken",   "zombie",    "soldier", "lemon shark", "scorp", "beav", "wizard", "grim",
    "rocketeer", "berzerker", "biter",   "grenadeer",   "l-bug", "eye",  "joust",  "ghost",
};

constexpr int kDummyId = 22;  // the tutorial's target; the editor does not offer it

}  // namespace

const char* CreatureName(int id) {
  if (id >= 0 && id < 16) return kNames[id];
  if (id == kDummyId) return "dummy";
  return nullptr;
}
