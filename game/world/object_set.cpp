#include "game/world/object_set.h"

#include <algorithm>
#include <functional>

namespace {

// std::less gives a total order on pointers even where < does not.
std::vector<CGameObject*>::iterator Find(std::vector<CGameObject*>& items, CGameObject* object) {
  return std::lower_bound(items.begin(), items.end(), object, std::less<CGameObject*>());
}

}  // namespace

bool CObjectSet::Insert(CGameObject* object) {
  auto at = Find(items, object);
  if (at != items.end() && *at == object) return false;
  items.insert(at, object);
  return true;
}

bool CObjectSet::Erase(CGameObject* object) {
  auto at = Find(items, object);
  if (at == items.end() || *at != object) return false;
  items.erase(at);
  return true;
}

bool CObjectSet::Contains(const CGameObject* object) const {
  return std::binary_search(items.begin(), items.end(), const_cast<CGameObject*>(object),
                            std::less<CGameObject*>());
}
