// The real game objects' share of a displayed frame: two update passes and
// one draw pass of the object manager with the player, a few hundred disks
// animating in their cells and shots flying round open rows.
#include <benchmark/benchmark.h>

#include "bench/object_frame.h"
#include "game/player/bullets.h"
#include "game/player/player.h"
#include "game/player/spar.h"
#include "game/shell/game_state.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"

namespace {

// Disks lie in the even rows; shots fly along the odd rows, which are open
// from edge to edge, so they wrap for ever and never meet a disk.
void BuildScene(int disks, int shots) {
  CGameState* state = CGameState::Instance();
  state->tutorialMode = 0;
  state->paused = 0;
  CObjectManager* manager = CObjectManager::Instance();
  manager->Clear(true);
  ForgetPlayers();
  CLevelManager* levels = CLevelManager::Instance();
  levels->level = 0;
  for (int32_t& cell : levels->cells) cell = 0;

  CPlayer* player = GetPlayer(1);
  player->x = player->prevX = 0;
  player->y = player->prevY = 28 * 64;
  player->pendingPlacement = 0;
  manager->Add(player);
  manager->FileInGrid(player, false);

  for (int i = 0; i < disks; ++i) {
    CBaseSpar* disk = new CBaseSpar();
    disk->diskKind = i % 4;
    disk->Reset();
    const int column = (i * 7) % 40;
    const int row = 2 * ((i / 40) % 14);
    disk->x = disk->prevX = column * 64;
    disk->y = disk->prevY = row * 64;
    disk->pendingPlacement = 0;
    manager->Add(disk);
    manager->FileInGrid(disk, false);
  }
  for (int i = 0; i < shots; ++i) {
    const int row = 1 + 2 * (i % 14);
    const int column = (i / 14) * 5 % 40;
    CBaseBullet* shot = new CBaseBullet(column * 64, row * 64, (i & 1) ? 0 : 2, 14);
    shot->owner = 1;
    shot->Reset();
    manager->Add(shot);
  }
}

void BM_GameObjectsFrame(benchmark::State& state) {
  BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  MeasureObjectFrames(state);
  CObjectManager::Instance()->Clear(true);
  ForgetPlayers();
}
BENCHMARK(BM_GameObjectsFrame)->Args({100, 50})->Args({200, 100})->Args({400, 100});

}  // namespace
