// Drawing primitives and the vector font. Every primitive draws into a
// 320 x 240 RGB565 buffer passed as its last argument and keeps no state.
#pragma once

#include <cstdint>

constexpr uint16_t kPanelEdge = 0xA51F;
constexpr uint16_t kPanelFill = 0x529F;
constexpr uint16_t kWhite = 0xFFFF;

void PutPixel(int x, int y, uint16_t colour, uint16_t* buffer);
uint16_t GetPixel(int x, int y, const uint16_t* buffer);
void BlendPixel(int x, int y, uint16_t colour, unsigned shift, uint16_t* buffer);
void TintPixel(int x, int y, unsigned shift, uint16_t* buffer, int targetRed, int targetGreen,
               int targetBlue);
// TintPixel on the five pixels of a plus sign centred on (x, y): the centre
// by centreShift, its four neighbours by armShift (a particle of a burst).
void TintCross(int x, int y, unsigned centreShift, unsigned armShift, uint16_t* buffer,
               int targetRed, int targetGreen, int targetBlue);
void DrawLine(int x0, int y0, int x1, int y1, uint16_t colour, uint16_t* buffer);
void DrawSmoothLine(int x0, int y0, int x1, int y1, uint16_t colour, uint16_t* buffer);
void DrawCircle(int cx, int cy, int radius, uint16_t colour, uint16_t* buffer);
void FillRect(int x, int y, int width, int height, uint16_t colour, uint16_t* buffer);
void FillRectBlend(int x, int y, int width, int height, uint16_t colour, unsigned shift,
                   uint16_t* buffer);
void FillRectBlendCentred(int cx, int cy, int width, int height, uint16_t colour, unsigned shift,
                          uint16_t* buffer);
void DrawRect(int x, int y, int width, int height, uint16_t colour, uint16_t* buffer);
void DrawRectBlend(int x, int y, int width, int height, uint16_t colour, unsigned shift,
                   uint16_t* buffer);
void DrawRectBlendCentred(int cx, int cy, int width, int height, uint16_t colour, unsigned shift,
                          uint16_t* buffer);
void DrawPanel(int cx, int cy, int width, int height, uint16_t edge, uint16_t fill,
               uint16_t* buffer);
void DrawGlyph(char c, int x, int y, uint16_t colour, uint16_t* buffer, uint16_t scale);
void DrawText(const char* text, int x, int y, uint16_t colour, uint16_t* buffer, uint16_t scale);
void DrawTextCentred(const char* text, int cx, int cy, uint16_t colour, uint16_t* buffer,
                     uint16_t scale);
void DrawTextBold(const char* text, int x, int y, uint16_t colour, uint16_t* buffer,
                  uint16_t scale);
void DrawTextCentredBold(const char* text, int cx, int cy, uint16_t colour, uint16_t* buffer,
                         uint16_t scale);
