#include "platform/graphics.h"

#include <cstring>

#include "platform/hardware.h"
#include "platform/pixel_rows.h"

namespace {

// The one back buffer of the program; 32-byte aligned for the block moves of
// ClearFrame and CopyFrame.
alignas(32) uint16_t backBufferPixels[kScreenPixels];

constexpr int kWallImageIndices[4] = {54, 55, 115, 116};
constexpr int kCellSize = 8;

// Sprites are nearly always 8 pixels wide; their rows are copied as a fixed
// 16-byte move instead of a library call.
inline void CopyRows(uint16_t* destination, const uint16_t* source, int width, int height) {
  if (width == kCellSize) {
    CopyPixelRows8(destination, kScreenWidth, source, height);
    return;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(uint16_t);
  for (int row = 0; row < height; ++row) {
    std::memcpy(destination, source, rowBytes);
    destination += kScreenWidth;
    source += width;
  }
}

}  // namespace

CGraphics* CGraphics::Instance() {
  static CGraphics* instance = new CGraphics();
  return instance;
}

CGraphics::CGraphics() : backBuffer(backBufferPixels) {
  SetProgramKind(ThisProgram().kind);
}

void CGraphics::SetProgramKind(ProgramKind kind) {
  acceptHeight = kind == ProgramKind::Editor ? kScreenHeight : kArenaHeight;
}

const Image* CGraphics::GetImage(int index) const {
  if (index < 0 || index >= kImageCount) return nullptr;
  return kImageTable[index];
}

void CGraphics::DrawImage(int x, int y, const Image* image) {
  if (image == nullptr) return;
  const int width = image->width;
  const int height = image->height;
  if (width <= 0 || height <= 0) return;
  bool accepted;
  if (height > acceptHeight) {
    // Only the full-screen title picture is taller than the arena; it is
    // shown at the origin and may cover the status strip.
    accepted = x == 0 && y == 0 && width <= kScreenWidth && height <= kScreenHeight;
  } else {
    accepted = x >= 0 && x <= kScreenWidth - width && y >= 0 && y <= acceptHeight - height;
  }
  if (!accepted) return;
  CopyRows(backBuffer + y * kScreenWidth + x, image->pixels, width, height);
}

void CGraphics::DrawImageByIndex(int x, int y, int index) {
  DrawImage(x, y, GetImage(index));
}

void CGraphics::CacheWallImages() {
  for (int kind = 0; kind < 4; ++kind) wallImages[kind] = GetImage(kWallImageIndices[kind]);
}

void CGraphics::DrawWalls(const uint8_t* tiles) {
  for (int column = 0; column < kMapColumns; ++column) {
    const uint8_t* cells = tiles + column * kMapRows;
    uint16_t* cellTop = backBuffer + column * kCellSize;
    for (int row = 0; row < kMapRows; ++row, cellTop += kCellSize * kScreenWidth) {
      const unsigned kind = cells[row] - 1u;
      if (kind >= 4u) continue;
      const Image* wall = wallImages[kind];
      // Walls drawn before CacheWallImages would have no picture: skip them.
      if (wall == nullptr) continue;
      CopyRows(cellTop, wall->pixels, kCellSize, kCellSize);
    }
  }
}

void CGraphics::ClearScreen() {
  ClearFrame(backBuffer);
}

void CGraphics::SetFramePeriod(uint32_t units) {
  framePeriod = units;
}

void CGraphics::Present(bool waitVsync) {
  const FrameScheduleRule rule = CurrentFrameScheduleRule();
  const uint32_t wait = schedule.UnitsToWait(rule, ReadTicks(), framePeriod);
  if (wait > 0) WaitTicks(wait);
  FlipBuffers(backBuffer, waitVsync);
  // On the console the period runs from the end of one hand-over to the
  // start of the next.
  schedule.HandedOver(rule, ReadTicks(), framePeriod);
}
