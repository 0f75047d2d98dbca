// The game on any levels file with any buttons (layout in program_run.h): it
// never crashes, and at the end the world is sane: a bounded number of
// objects, all inside the arena, and a grid that holds exactly the live
// objects of the list where they stand.
#include <sys/stat.h>

#include "fuzz/fuzz_check.h"
#include "fuzz/program_run.h"
#include "game/player/player.h"
#include "game/shell/game_state.h"
#include "game/world/game_object.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"

namespace {

constexpr uint64_t kFrames = 300;
// Objects never share a cell for long; shots and eggs on top of a full arena
// stay far below this.
constexpr size_t kObjectLimit = 4 * kMapTiles;

void CheckGame() {
  const CObjectManager* objects = CObjectManager::Instance();
  FUZZ_CHECK(objects->Objects().size() <= kObjectLimit, "the object list grew without bound");
  for (const CGameObject* object : objects->Objects()) {
    FUZZ_CHECK(object != nullptr, "a hole in the list outside an update pass");
  }
  const GridCheck grid = objects->CheckGrid();
  FUZZ_CHECK(grid.strayEntries == 0, "the grid holds an object that is not live in the list");
  FUZZ_CHECK(grid.staleEntries == 0, "the grid holds an object where it does not stand");
  FUZZ_CHECK(grid.missingEntries == 0, "a live object is missing from the grid");
  FUZZ_CHECK(grid.outsideArena == 0, "an object stands outside the arena");
  FUZZ_CHECK(objects->monsterCount >= 0, "a negative monster count");

  const CLevelManager* levels = CLevelManager::Instance();
  if (levels->maps != nullptr) {
    FUZZ_CHECK(levels->maps->size() <= static_cast<size_t>(kMaxMaps),
               "more maps than a file holds");
  }
  // Given (16 bytes) or written at QUIT, the settings file is a whole record.
  struct stat info;
  if (stat("zentravok.cfg", &info) == 0) {
    FUZZ_CHECK(info.st_size == 16, "the settings file is not 16 bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScratchDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunProgramForked(data, size, kFrames, CheckGame);
  return 0;
}
