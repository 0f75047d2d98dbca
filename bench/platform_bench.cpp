// The per-frame drawing work of the platform layer: what a 200 MHz console
// has to fit into a 13 ms frame next to the game's own logic.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/hardware.h"

namespace {

// A ground that is not black, so the anti-aliased pixels take the full
// blend (the slower case), and the cost does not change as they pile up.
std::vector<uint16_t> Ground(uint16_t colour) {
  return std::vector<uint16_t>(kScreenPixels, colour);
}

void BM_ClearAndCopyFrame(benchmark::State& state) {
  CGraphics* graphics = CGraphics::Instance();
  std::vector<uint16_t> display(kScreenPixels);
  for (auto _ : state) {
    graphics->ClearScreen();
    CopyFrame(display.data(), graphics->GetBackBuffer());
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(display.data());
}
BENCHMARK(BM_ClearAndCopyFrame);

void BM_DrawWallsFullMap(benchmark::State& state) {
  CGraphics* graphics = CGraphics::Instance();
  graphics->CacheWallImages();
  uint8_t tiles[kMapCells];
  for (int i = 0; i < kMapCells; ++i) tiles[i] = static_cast<uint8_t>(1 + i % 4);
  for (auto _ : state) {
    graphics->DrawWalls(tiles);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawWallsFullMap);

void BM_DrawSprites100(benchmark::State& state) {
  CGraphics* graphics = CGraphics::Instance();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i)
      graphics->DrawImageByIndex((i * 37) % 312, (i * 23) % 224, 5 + i % 100);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawSprites100);

// A laser across the arena, a locator arrow's shaft and two short strokes.
void BM_DrawSmoothLines(benchmark::State& state) {
  std::vector<uint16_t> screen = Ground(0x2104);
  for (auto _ : state) {
    DrawSmoothLine(12, 20, 300, 200, 0xF800, screen.data());
    DrawSmoothLine(150, 110, 166, 150, 0xFFE0, screen.data());
    DrawSmoothLine(40, 40, 43, 47, 0xFFFF, screen.data());
    DrawSmoothLine(90, 60, 97, 58, 0x07E0, screen.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawSmoothLines);

void BM_DrawText40(benchmark::State& state) {
  std::vector<uint16_t> screen = Ground(kPanelFill);
  for (auto _ : state) {
    DrawText("SCORE 0012345 LIVES 3 LEVEL 07 DISKS 2:5", 0, 100, kWhite, screen.data(), 256);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawText40);

void BM_DrawPanel240x80(benchmark::State& state) {
  std::vector<uint16_t> screen = Ground(0x2104);
  for (auto _ : state) {
    DrawPanel(160, 116, 240, 80, kPanelEdge, kPanelFill, screen.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawPanel240x80);

}  // namespace
