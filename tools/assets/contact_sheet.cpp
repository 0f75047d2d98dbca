/*
 * Lays out every picture in the image table on one RGB565 sheet: each small picture zoomed in a
 * framed cell of a 16-column grid, labelled with its table index, then the title picture unzoomed
 * below. All drawing goes through Fill, which clips to the sheet.
 */
#include "tools/assets/contact_sheet.h"

#include <algorithm>
#include <string>

#include "platform/draw.h"
#include "platform/image.h"

namespace {

constexpr int kColumns = 16;
constexpr int kMargin = 8;
constexpr int kLabelHeight = 10;
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
constexpr uint16_t kGround = 0x2104;
constexpr uint16_t kFrame = 0x528A;
constexpr uint16_t kLabel = 0xC618;
constexpr int kTitleIndex = 4;

// Clips the rectangle to the sheet, so parts off the edge are dropped.
void Fill(Sheet* sheet, int x, int y, int w, int h, uint16_t colour) {
  for (int yy = std::max(0, y); yy < std::min(sheet->height, y + h); ++yy) {
    for (int xx = std::max(0, x); xx < std::min(sheet->width, x + w); ++xx) {
      sheet->pixels[static_cast<size_t>(yy) * static_cast<size_t>(sheet->width) +
                    static_cast<size_t>(xx)] = colour;
    }
  }
}

// Nearest-neighbour zoom: at zoom 3, sheet column 7 reads source column 2.
void Blit(Sheet* sheet, const Image& image, int x, int y, int zoom) {
  for (int r = 0; r < image.height * zoom; ++r) {
    for (int c = 0; c < image.width * zoom; ++c) {
      const uint16_t v = image.pixels[(r / zoom) * image.width + c / zoom];
      Fill(sheet, x + c, y + r, 1, 1, v);
    }
  }
}

// The game's font draws only into a screen-sized buffer, so each label is
// drawn there and copied out.
void Label(Sheet* sheet, const std::string& text, int x, int y, int width) {
  static std::vector<uint16_t> screen(kScreenWidth * kScreenHeight);
  std::fill(screen.begin(), screen.end(), kGround);
  const int textWidth = static_cast<int>(text.size()) * 6;
  // Centres the text; "12" is 12 pixels wide, so in a 26-pixel box it starts at 7.
  const int left = std::max(0, (width - textWidth) / 2);
  DrawText(text.c_str(), left, 1, kLabel, screen.data(), 256);
  for (int r = 0; r < kLabelHeight; ++r) {
    for (int c = 0; c < std::min(width, kScreenWidth); ++c) {
      Fill(sheet, x + c, y + r, 1, 1, screen[static_cast<size_t>(r * kScreenWidth + c)]);
    }
  }
}

}  // namespace

Sheet BuildContactSheet(int zoom) {
  const int box = 8 * zoom + 2;  // picture with a one-pixel frame
  // Wide enough for a three-digit label; zoom 3 gives a 26-pixel box, cells 34 wide and 44 high.
  const int cellWidth = std::max(box, 3 * 6) + kMargin;
  const int cellHeight = box + kLabelHeight + kMargin;
  const int smallCount = kImageCount - 1;
  // Rounds up, with the title left out of the count.
  const int rows = (smallCount + kColumns - 1) / kColumns;

  Sheet sheet;
  // Wide and tall enough for the grid, then a screen-sized framed area with its label below it.
  sheet.width = std::max(kMargin + kColumns * cellWidth, kScreenWidth + 2 * kMargin + 2);
  sheet.height = kMargin + rows * cellHeight + kScreenHeight + 2 + kLabelHeight + 2 * kMargin;
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height),
                      kGround);

  int slot = 0;
  for (int index = 0; index < kImageCount; ++index) {
    // The title is drawn after the grid; slot advances only for pictures drawn, so the grid has no
    // gap.
    if (index == kTitleIndex) continue;
    const Image& image = *kImageTable[index];
    const int x = kMargin + (slot % kColumns) * cellWidth;
    const int y = kMargin + (slot / kColumns) * cellHeight;
    Fill(&sheet, x, y, box, box, kFrame);
    Fill(&sheet, x + 1, y + 1, box - 2, box - 2, 0);
    // Pictures smaller than 8 x 8 (the shots) sit centred in the cell.
    const int px = x + 1 + (8 - image.width) * zoom / 2;
    // An 8 x 2 shot at zoom 3 sits (8 - 2) * 3 / 2 = 9 pixels down.
    const int py = y + 1 + (8 - image.height) * zoom / 2;
    Blit(&sheet, image, px, py, zoom);
    Label(&sheet, std::to_string(index), x, y + box + 1, box);
    ++slot;
  }

  const Image& title = *kImageTable[kTitleIndex];
  // The title starts just below the last grid row.
  const int ty = kMargin + rows * cellHeight;
  Fill(&sheet, kMargin, ty, title.width + 2, title.height + 2, kFrame);
  Blit(&sheet, title, kMargin + 1, ty + 1, 1);
  Label(&sheet, std::to_string(kTitleIndex), kMargin, ty + title.height + 3, title.width + 2);
  return sheet;
}
