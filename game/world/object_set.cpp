/*
 * Each operation binary-searches the serial-sorted entries for the object's serial and then
 * compares the stored pointer, so an object counts as present only when both match.
 */
#include "game/world/object_set.h"

#include <algorithm>

#include "game/world/game_object.h"

namespace {

template <typename Items>
auto Find(Items& items, uint64_t serial) {
  return std::lower_bound(items.begin(), items.end(), serial,
                          [](const auto& entry, uint64_t s) { return entry.serial < s; });
}

}  // namespace

bool CObjectSet::Insert(CGameObject* object) {
  auto at = Find(items, object->serial);
  // A different object with the same serial does not count as present, and the new entry goes in
  // before it.
  if (at != items.end() && at->object == object) return false;
  items.insert(at, Entry{object->serial, object});
  return true;
}

bool CObjectSet::Erase(CGameObject* object) {
  auto at = Find(items, object->serial);
  if (at == items.end() || at->object != object) return false;
  items.erase(at);
  return true;
}

bool CObjectSet::Contains(const CGameObject* object) const {
  auto at = Find(items, object->serial);
  return at != items.end() && at->object == object;
}
