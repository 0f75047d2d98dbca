// An ordered set of object references without duplicates, ordered by object
// identity (address). Kept as a sorted array so that filing and lookups do not
// allocate once the capacity has grown to the largest population seen.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

class CGameObject;

class CObjectSet {
 public:
  explicit CObjectSet(size_t capacity = 16) { items.reserve(capacity); }

  // The set's order: whether `a` comes before `b`.
  static bool Before(const CGameObject* a, const CGameObject* b) {
    return std::less<const CGameObject*>()(a, b);
  }

  // False when the object was already there.
  bool Insert(CGameObject* object);
  // False when the object was not there.
  bool Erase(CGameObject* object);
  bool Contains(const CGameObject* object) const;
  void Clear() { items.clear(); }

  size_t Size() const { return items.size(); }
  bool Empty() const { return items.empty(); }
  CGameObject* operator[](size_t i) const { return items[i]; }
  std::vector<CGameObject*>::const_iterator begin() const { return items.begin(); }
  std::vector<CGameObject*>::const_iterator end() const { return items.end(); }

 private:
  std::vector<CGameObject*> items;
};
