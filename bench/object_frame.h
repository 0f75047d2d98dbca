// The object manager's share of a displayed frame, as both world benchmarks
// measure it: two update passes, the clear and one draw pass.
#pragma once

#include <benchmark/benchmark.h>

#include "game/world/object_manager.h"
#include "platform/graphics.h"

inline void MeasureObjectFrames(benchmark::State& state) {
  CObjectManager* manager = CObjectManager::Instance();
  CGraphics* graphics = CGraphics::Instance();
  for (auto _ : state) {
    manager->UpdateAll();
    manager->UpdateAll();
    graphics->ClearScreen();
    manager->DrawAll();
    benchmark::ClobberMemory();
  }
  state.counters["objects"] = static_cast<double>(manager->Objects().size());
}
