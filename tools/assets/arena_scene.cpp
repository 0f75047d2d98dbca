#include "tools/assets/arena_scene.h"

#include <cstdint>
#include <cstdio>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/hardware.h"
#include "platform/map_geometry.h"

namespace {

// One room per wall kind and per faction, joined by a corridor across the
// middle and a wider one down the middle; each room holds a small maze of
// one-cell corridors, corners and wall ends. Where kinds meet in the mazes,
// both are on show side by side.
// clang-format off
const char* const kMap[kMapRows] = {
    "1111111111111111111..2222222222222222222",
    "1.................1..2.................2",
    "1.................1..2.................2",
    "1..........111111.1..2..........222222.2",
    "1..........1......1..2..........2......2",
    "1..........1.111..1..2..........2.211..2",
    "1..........1.1..................2.2....2",
    "1..........1.1.11...............2.2.22.2",
    "1............1.1..1..2............2.2..2",
    "1..........111.1..1..2..........222.2..2",
    "1..............1..1..2..............2..2",
    "1.................1..2.................2",
    "1.................1..2.................2",
    "1111..1111111111111..2222..2222222222222",
    "........................................",
    "3333..3333333333333..4444..4444444444444",
    "3.................3..4.................4",
    "3.................3..4.................4",
    "3..........333333.3..4..........444444.4",
    "3..........3......3..4..........4......4",
    "3..........3.344..3..4..........4.444..4",
    "3..........3.3..................4.4....4",
    "3..........3.3.33...............4.4.44.4",
    "3............3.3..3..4............4.4..4",
    "3..........333.3..3..4..........433.4..4",
    "3..............3..3..4..............4..4",
    "3.................3..4.................4",
    "3.................3..4.................4",
    "3333333333333333333..4444444444444444444",
};
// clang-format on

// First image of each kind's four facings (left, up, right, down), by
// faction, in the room order: top left, top right, bottom left, bottom right.
constexpr int kFactions[4][4] = {
    {34, 97, 57, 81},   // chicken, scorp, beav, l-bug
    {73, 50, 17, 101},  // biter, zombie, grim, ghost
    {5, 85, 93, 13},    // soldier, rocketeer, grenadeer, joust
    {42, 21, 61, 9},    // lemon shark, wizard, berzerker, eye
};
constexpr int kBiterSecondFrame = 77;
constexpr int kRoomOrigin[4][2] = {{0, 0}, {21, 0}, {0, 15}, {21, 15}};

constexpr int kPlayer = 46;
constexpr int kDummy = 56;
constexpr int kBullet = 0;  // 8 x 2 left and right, 2 x 8 up and down
constexpr int kRocket = 89;
constexpr int kSpit = 105;
constexpr int kTeleBolt = 69;
constexpr int kEgg = 38;
constexpr int kDiskFirstFrames[4] = {31, 25, 28, 109};  // plain, speed, reload, shield
constexpr int kLeft = 0, kUp = 1, kRight = 2, kDown = 3;

void Sprite(int image, int column, int row) {
  CGraphics::Instance()->DrawImageByIndex(column * 8, row * 8, image);
}

// A player's shot is drawn through the middle of its cell, as in play.
void Shot(int facing, int column, int row) {
  const bool across = facing == kLeft || facing == kRight;
  CGraphics::Instance()->DrawImageByIndex(column * 8 + (across ? 0 : 3), row * 8 + (across ? 3 : 0),
                                          kBullet + facing);
}

void StatusStrip(uint16_t* screen) {
  struct Item {
    const char* label;
    int labelX;
    uint16_t colour;
    const char* value;
    int valueX;
  };
  // The heads-up display's layout and colours, with values of a level in play.
  const Item items[] = {
      {"SCORE", 0, 0x7FEF, "00012450", 36}, {"LIVES", 90, 0xFDEF, "3", 126},
      {"SHIELDS", 164, 0x7DFF, "5", 212},   {"LEVEL", 224, 0xFFEF, "07", 260},
      {"DISKS", 278, 0xFDFF, "2", 314},
  };
  for (const Item& item : items) {
    DrawText(item.label, item.labelX, kArenaHeight, item.colour, screen, 256);
    DrawText(item.value, item.valueX, kArenaHeight, 0xFFFF, screen, 256);
  }
}

}  // namespace

Sheet BuildArenaScene() {
  uint8_t tiles[kMapCells] = {};
  for (int row = 0; row < kMapRows; ++row) {
    for (int column = 0; column < kMapColumns; ++column) {
      const char cell = kMap[row][column];
      if (cell >= '1' && cell <= '4') tiles[column * kMapRows + row] = cell - '0';
    }
  }
  CGraphics* graphics = CGraphics::Instance();
  graphics->ClearScreen();
  graphics->CacheWallImages();
  graphics->DrawWalls(tiles);

  // Each room: its four kinds in rows, facing left, up, right and down, and
  // two of them again in the maze's narrow corridors.
  for (int room = 0; room < 4; ++room) {
    const int c0 = kRoomOrigin[room][0];
    const int r0 = kRoomOrigin[room][1];
    for (int kind = 0; kind < 4; ++kind) {
      for (int facing = 0; facing < 4; ++facing) {
        Sprite(kFactions[room][kind] + facing, c0 + 2 + 2 * facing, r0 + 2 + 3 * kind);
      }
    }
    Sprite(kFactions[room][1] + kDown, c0 + 12, r0 + 5);
    Sprite(kFactions[room][2] + kUp, c0 + 14, r0 + 8);
  }
  for (int facing = 0; facing < 4; ++facing) {
    Sprite(kBiterSecondFrame + facing, 10 + 2 * facing + 21, 2);
  }

  // The corridor across: the player firing both ways, the dummy, eggs.
  Sprite(kPlayer + kRight, 1, 14);
  Shot(kRight, 3, 14);
  Shot(kRight, 6, 14);
  Sprite(kDummy, 9, 14);
  for (int facing = 0; facing < 4; ++facing) Sprite(kEgg + facing, 12 + 2 * facing, 14);
  Sprite(kDummy, 24, 14);
  Sprite(kPlayer + kLeft, 38, 14);
  Shot(kLeft, 35, 14);
  Shot(kLeft, 31, 14);

  // The corridor down the middle: every disk frame, rockets, spit and
  // teleport bolts, and the player going up and down.
  for (int disk = 0; disk < 4; ++disk) {
    for (int frame = 0; frame < 3; ++frame) {
      Sprite(kDiskFirstFrames[disk] + frame, 19, 1 + 3 * disk + frame);
    }
  }
  for (int facing = 0; facing < 4; ++facing) {
    Sprite(kRocket + facing, 20, 1 + facing);
    Sprite(kSpit + facing, 20, 5 + facing);
    Sprite(kTeleBolt + facing, 20, 9 + facing);
  }
  Sprite(kPlayer + kUp, 19, 26);
  Shot(kUp, 19, 23);
  Shot(kUp, 19, 20);
  Sprite(kPlayer + kDown, 20, 16);
  Shot(kDown, 20, 19);

  uint16_t* screen = graphics->GetBackBuffer();
  StatusStrip(screen);

  Sheet scene;
  scene.width = kScreenWidth;
  scene.height = kScreenHeight;
  scene.pixels.assign(screen, screen + kScreenPixels);
  return scene;
}
