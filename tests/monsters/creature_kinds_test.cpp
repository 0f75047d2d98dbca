// The creature-kind table against what it drives: every row is a kind the
// factory makes, shown with its own pictures, and the editor's picker has a
// cell for each kind it offers.
#include "game/monsters/creature_kinds.h"

#include <set>
#include <string>

#include "platform/graphics.h"
#include "support/arena_fixture.h"

namespace {

class CreatureKindsTest : public ArenaTest {};

TEST_F(CreatureKindsTest, TheFactoryMakesEveryRowWithItsPicture) {
  for (int i = 0; i < kCreatureKindCount; ++i) {
    const CreatureKind& row = kCreatureKinds[i];
    CGameObject* creature = levels->CreateCreature(row.id);
    ASSERT_NE(creature, nullptr) << row.name;
    EXPECT_EQ(creature->kind, row.id) << row.name;
    EXPECT_EQ(creature->images[0][0], CGraphics::Instance()->GetImage(row.picture)) << row.name;
    EXPECT_EQ(FindCreatureKind(row.id), &row) << row.name;
    EXPECT_STREQ(CreatureName(row.id), row.name);
    delete creature;
  }
  for (int id : {-1, kKindBullet, kKindPlayer, kKindDisk, kKindEgg, 25, 255}) {
    EXPECT_EQ(levels->CreateCreature(id), nullptr) << id;
    EXPECT_EQ(FindCreatureKind(id), nullptr) << id;
    EXPECT_EQ(FactionOf(id), -1) << id;
  }
}

TEST_F(CreatureKindsTest, IdsNamesAndPickerCellsAreEachUsedOnce) {
  std::set<int> ids, cells;
  std::set<std::string> names;
  for (int i = 0; i < kCreatureKindCount; ++i) {
    const CreatureKind& row = kCreatureKinds[i];
    EXPECT_TRUE(ids.insert(row.id).second) << row.name;
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_GE(row.faction, -1);
    EXPECT_LE(row.faction, 3);
    if (row.pickerCell >= 0) {
      EXPECT_TRUE(cells.insert(row.pickerCell).second) << row.name;
    }
    EXPECT_LT(row.pickerCell, 16) << row.name;
  }
  // The picker's 4 x 4 grid is full, and the dummy is not in it.
  EXPECT_EQ(cells.size(), 16u);
  EXPECT_LT(FindCreatureKind(kKindDummy)->pickerCell, 0);
}

}  // namespace
