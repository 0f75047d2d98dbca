// An ordered set of object references without duplicates, ordered by object
// identity (the object's serial, never its address, so that the order is the
// same in every run). Kept as a sorted array so that filing and lookups do not
// allocate once the capacity has grown to the largest population seen; each
// entry carries the serial, so a search does not visit the objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/world/game_object.h"

class CObjectSet {
  struct Entry {
    uint64_t serial;
    CGameObject* object;
  };

 public:
  class Iterator {
   public:
    explicit Iterator(const Entry* at) : at(at) {}
    CGameObject* operator*() const { return at->object; }
    Iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at != other.at; }
    bool operator==(const Iterator& other) const { return at == other.at; }

   private:
    const Entry* at;
  };

  explicit CObjectSet(size_t capacity = 16) { items.reserve(capacity); }

  // The set's order: whether `a` comes before `b`.
  static bool Before(const CGameObject* a, const CGameObject* b) { return a->serial < b->serial; }

  // False when the object was already there.
  bool Insert(CGameObject* object);
  // False when the object was not there.
  bool Erase(CGameObject* object);
  bool Contains(const CGameObject* object) const;
  void Clear() { items.clear(); }

  size_t Size() const { return items.size(); }
  bool Empty() const { return items.empty(); }
  CGameObject* operator[](size_t i) const { return items[i].object; }
  Iterator begin() const { return Iterator(items.data()); }
  Iterator end() const { return Iterator(items.data() + items.size()); }

 private:
  std::vector<Entry> items;
};
