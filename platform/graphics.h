// The back buffer, the image table, wall drawing and the paced hand-over of
// finished frames.
#pragma once

#include <cstdint>

#include "frame_schedule.h"
#include "image.h"
#include "map_geometry.h"
#include "program.h"

constexpr int kArenaHeight = 232;  // rows 232..239 are the status strip

class CGraphics {
 public:
  static CGraphics* Instance();

  const Image* GetImage(int index) const;
  void DrawImage(int x, int y, const Image* image);
  void DrawImageByIndex(int x, int y, int index);
  void CacheWallImages();
  void DrawWalls(const uint8_t* tiles);
  void ClearScreen();
  void SetFramePeriod(uint32_t units);
  uint32_t GetFramePeriod() const { return framePeriod; }
  uint16_t* GetBackBuffer() { return backBuffer; }
  void Present(bool waitVsync);

  // The game accepts sprites only inside the 320 x 232 arena, the editor on
  // the whole screen (it draws pictures into its toolbar). Set from
  // ThisProgram() at creation.
  void SetProgramKind(ProgramKind kind);

 private:
  CGraphics();

  const Image* wallImages[4] = {nullptr, nullptr, nullptr, nullptr};
  uint16_t* backBuffer;
  uint32_t framePeriod = 0;
  int acceptHeight = kArenaHeight;
  CFrameSchedule schedule;
};
