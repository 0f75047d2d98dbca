/*
 * Turns the kind list into a table of rows in list order and builds, at compile time, a map from
 * kind id to row index. Each lookup is then a range check plus one array read. The name, picture
 * and faction helpers all go through FindCreatureKind and return nullptr or -1 where an id has no
 * row.
 */
#include "game/monsters/creature_kinds.h"

#define ZV_CREATURE_KIND_ROW(id, type, name, faction, picture, editorPicture, pickerCell) \
  {id, name, faction, picture, editorPicture, pickerCell},
const CreatureKind kCreatureKinds[] = {ZV_CREATURE_KINDS(ZV_CREATURE_KIND_ROW)};
#undef ZV_CREATURE_KIND_ROW
const int kCreatureKindCount = sizeof(kCreatureKinds) / sizeof(kCreatureKinds[0]);

namespace {

// Faction checks run for every look a monster takes, so a kind's row is found
// by indexing, not by searching.
#define ZV_CREATURE_KIND_ID(id, ...) id,
constexpr int32_t kIds[] = {ZV_CREATURE_KINDS(ZV_CREATURE_KIND_ID)};
#undef ZV_CREATURE_KIND_ID

constexpr int32_t LargestId() {
  int32_t largest = 0;
  for (int32_t id : kIds) largest = id > largest ? id : largest;
  return largest;
}

struct RowIndex {
  // One slot for each id from 0 to the largest. An int8_t slot can hold row numbers only up to
  // 127.
  int8_t row[LargestId() + 1];
};

constexpr RowIndex MakeRowIndex() {
  RowIndex index{};
  // -1 marks an id with no row, which FindCreatureKind tests for.
  for (int8_t& row : index.row) row = -1;
  for (int i = 0; i < static_cast<int>(sizeof(kIds) / sizeof(kIds[0])); ++i) {
    index.row[kIds[i]] = static_cast<int8_t>(i);
  }
  return index;
}

constexpr RowIndex kRowOf = MakeRowIndex();

}  // namespace

const CreatureKind* FindCreatureKind(int id) {
  if (id < 0 || id > LargestId() || kRowOf.row[id] < 0) return nullptr;
  return &kCreatureKinds[kRowOf.row[id]];
}

const char* CreatureName(int id) {
  const CreatureKind* kind = FindCreatureKind(id);
  return kind != nullptr ? kind->name : nullptr;
}

int KindPicture(int id) {
  const CreatureKind* kind = FindCreatureKind(id);
  return kind != nullptr ? kind->picture : -1;
}

int FactionOf(int32_t kind) {
  const CreatureKind* row = FindCreatureKind(kind);
  return row != nullptr ? row->faction : -1;
}
