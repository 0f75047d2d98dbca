// The world's share of a displayed frame: two update passes of the object
// manager and one draw pass, with a few hundred objects walking corridors.
#include <benchmark/benchmark.h>

#include "bench/object_frame.h"
#include "game/effects/effect_manager.h"
#include "game/effects/particle_system.h"
#include "game/shell/game_state.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"
#include "platform/graphics.h"
#include "tests/world/walker.h"

namespace {

// Walls at every fourth cell of every fourth row: open corridors in a grid.
void BuildScene(int count) {
  CGameState::Instance()->tutorialMode = 0;
  CObjectManager* manager = CObjectManager::Instance();
  manager->Clear(true);
  CLevelManager* levels = CLevelManager::Instance();
  for (int c = 0; c < 40; ++c) {
    for (int r = 0; r < 29; ++r) levels->cells[c * 29 + r] = (c % 4 == 3 && r % 4 == 3) ? 1 : 0;
  }
  const Image* image = CGraphics::Instance()->GetImage(0);
  int placed = 0;
  for (int i = 0; placed < count && i < 40 * 29; ++i) {
    // Spread the objects over the arena rather than filling it row by row.
    const int cell = (i * 7) % (40 * 29);
    const int c = cell / 29, r = cell % 29;
    if (levels->cells[cell] != 0) continue;
    Walker* walker = new Walker(c, r, static_cast<uint32_t>(i & 3));
    for (auto& facing : walker->images) {
      for (auto& frame : facing) frame = image;
    }
    walker->disks = static_cast<uint32_t>(i % 3);
    walker->UpdateOrbitSpacing();
    manager->Add(walker);
    manager->FileInGrid(walker, false);
    ++placed;
  }
}

void BM_WorldFrame(benchmark::State& state) {
  BuildScene(static_cast<int>(state.range(0)));
  MeasureObjectFrames(state);
  CObjectManager::Instance()->Clear(true);
}
BENCHMARK(BM_WorldFrame)->Arg(100)->Arg(300);

// A frame of the effect pass with 20 bursts of every size alive.
void BM_EffectsFrame(benchmark::State& state) {
  CGameState::Instance()->paused = 0;
  const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  CEffectManager* effects = CEffectManager::Instance();
  effects->Clear();
  int frame = 0;
  for (auto _ : state) {
    if (effects->Effects().size() < 60)
      SpawnBurst(40 + frame % 240, 40 + frame % 150, frame % 3, (frame & 4) != 0, colours);
    effects->UpdateAndDraw();
    ++frame;
    benchmark::ClobberMemory();
  }
  effects->Clear();
}
BENCHMARK(BM_EffectsFrame);

}  // namespace
