/*
 * RunPlatformDemo opens the hardware, builds the wall border once and opens sound. Each pass of
 * its loop polls input, moves the marker, feeds the sound device and draws and presents a frame.
 * It stops when START and SELECT are held together or a close is requested. One global DemoState
 * holds everything that changes; WritePlatformDemoState reads it for the headless summary. Sound
 * is fed from a fixed chunk that is refilled only once it has been fully written, so a partly
 * accepted chunk resumes on the next frame.
 */
#include "platform/demo/demo.h"

#include <cstdint>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/hardware.h"
#include "platform/input.h"
#include "platform/sound_device.h"

namespace {

constexpr uint16_t kGrey = 0x4208;
constexpr uint16_t kYellow = 0xFFE0;
constexpr uint16_t kGreen = 0x07E0;
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kCyan = 0x07FF;

// The marker's box keeps its 8 x 8 picture, drawn 4 pixels up and left of it, on the screen.
constexpr int kMarkerMinX = 4, kMarkerMaxX = 315;
constexpr int kMarkerMinY = 4, kMarkerMaxY = 227;

// A tone while A is held, silence otherwise, so the sound path always runs.
constexpr int kToneFrames = 512;
constexpr int16_t kToneLevel = 3000;

// chunk holds kToneFrames interleaved left and right samples. chunkNext and chunkBytesLeft mark
// the part the device has not yet taken.
struct DemoState {
  int markerX = 160;
  int markerY = 116;
  int facing = 2;  // player picture: 0 left, 1 up, 2 right, 3 down
  uint32_t frames = 0;
  bool sound = false;
  uint32_t tonePhase = 0;
  int16_t chunk[kToneFrames * 2] = {};
  int chunkBytesLeft = 0;
  const char* chunkNext = nullptr;
};

DemoState state;

// Indexed column-major, as column * kMapRows + row.
uint8_t borderTiles[kMapCells];

void BuildBorder() {
  for (int column = 0; column < kMapColumns; ++column) {
    for (int row = 0; row < kMapRows; ++row) {
      const bool edge = column == 0 || row == 0 || column == kMapColumns - 1 || row == kMapRows - 1;
      // Cycle the four wall kinds along the edge.
      borderTiles[column * kMapRows + row] = edge ? uint8_t(1 + (column + row) % 4) : 0;
    }
  }
}

void MoveMarker(const CInput& input) {
  // Each side counts once however many of its contacts are closed, so dx and dy stay in -1..1, and
  // opposite sides cancel to 0.
  const int dx = (input.right || input.upRight || input.downRight) -
                 (input.left || input.upLeft || input.downLeft);
  const int dy = (input.down || input.downLeft || input.downRight) -
                 (input.up || input.upLeft || input.upRight);
  state.markerX += dx;
  state.markerY += dy;
  if (state.markerX < kMarkerMinX) state.markerX = kMarkerMinX;
  if (state.markerX > kMarkerMaxX) state.markerX = kMarkerMaxX;
  if (state.markerY < kMarkerMinY) state.markerY = kMarkerMinY;
  if (state.markerY > kMarkerMaxY) state.markerY = kMarkerMaxY;
  // On a diagonal, only the horizontal tests fire, so the picture faces left or right.
  if (dx < 0) state.facing = 0;
  if (dx > 0) state.facing = 2;
  if (dy < 0 && dx == 0) state.facing = 1;
  if (dy > 0 && dx == 0) state.facing = 3;
}

void FillChunk(bool tone) {
  // A square wave whose pitch follows the marker across the screen.
  const uint32_t halfPeriod = 20 + uint32_t(state.markerX) / 8;
  for (int frame = 0; frame < kToneFrames; ++frame) {
    int16_t sample = 0;
    // The phase advances even in silence, so the wave's phase keeps running from one chunk to the
    // next.
    if (tone) sample = (state.tonePhase / halfPeriod) % 2 ? kToneLevel : int16_t(-kToneLevel);
    ++state.tonePhase;
    state.chunk[frame * 2] = sample;
    state.chunk[frame * 2 + 1] = sample;
  }
  state.chunkNext = reinterpret_cast<const char*>(state.chunk);
  // 512 frames of two 16-bit samples make 2048 bytes.
  state.chunkBytesLeft = int(sizeof state.chunk);
}

// Writes until the device takes nothing. Silent chunks keep it fed when A is up. A chunk keeps the
// tone and pitch it was filled with, so a change can lag by up to one chunk.
void PumpSound(int device, bool tone) {
  if (device < 0) return;
  for (;;) {
    if (state.chunkBytesLeft == 0) FillChunk(tone);
    const int taken = SoundDeviceWrite(device, state.chunkNext, state.chunkBytesLeft);
    if (taken <= 0) return;
    state.chunkNext += taken;
    state.chunkBytesLeft -= taken;
  }
}

void DrawButton(const char* name, bool held, int x, int y, uint16_t* buffer) {
  DrawText(name, x, y, held ? kYellow : kGrey, buffer, 256);
}

void DrawStick(const CInput& input, int cx, int cy, uint16_t* buffer) {
  // The eight contacts as boxes around the centre, lit while closed.
  const struct {
    int dx, dy;
    uint8_t held;
  } contacts[8] = {{0, -1, input.up},       {-1, -1, input.upLeft}, {-1, 0, input.left},
                   {-1, 1, input.downLeft}, {0, 1, input.down},     {1, 1, input.downRight},
                   {1, 0, input.right},     {1, -1, input.upRight}};
  for (const auto& contact : contacts) {
    // Contacts sit 7 pixels from the centre. Subtracting 2 centres each 5 x 5 box on its point.
    const int x = cx + contact.dx * 7 - 2;
    const int y = cy + contact.dy * 7 - 2;
    if (contact.held) {
      FillRect(x, y, 5, 5, kYellow, buffer);
    } else {
      DrawRect(x, y, 5, 5, kGrey, buffer);
    }
  }
}

void DrawFrame(const CInput& input) {
  CGraphics* graphics = CGraphics::Instance();
  uint16_t* buffer = graphics->GetBackBuffer();
  graphics->ClearScreen();
  graphics->DrawWalls(borderTiles);

  DrawTextCentredBold("ZENTRAVOK PLATFORM DEMO", 160, 16, kWhite, buffer, 256);
  DrawText("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.\":,", 40, 28, kCyan, buffer, 256);
  DrawTextCentred("DOUBLE SIZE", 160, 46, kGreen, buffer, 512);

  DrawButton("A", input.buttonA, 16, 60, buffer);
  DrawButton("B", input.buttonB, 28, 60, buffer);
  DrawButton("X", input.buttonX, 40, 60, buffer);
  DrawButton("Y", input.buttonY, 52, 60, buffer);
  DrawButton("L", input.shoulderL, 64, 60, buffer);
  DrawButton("R", input.shoulderR, 76, 60, buffer);
  DrawButton("START", input.start, 16, 72, buffer);
  DrawButton("SELECT", input.select, 52, 72, buffer);
  DrawButton("VOL UP", input.volumeUp, 16, 84, buffer);
  DrawButton("VOL DOWN", input.volumeDown, 16, 96, buffer);
  DrawStick(input, 112, 84, buffer);

  // Both line styles, a circle and a panel follow the marker.
  DrawLine(16, 112, state.markerX, state.markerY, kRed, buffer);
  DrawSmoothLine(303, 112, state.markerX, state.markerY, kGreen, buffer);
  DrawCircle(state.markerX, state.markerY, 12, kYellow, buffer);
  DrawPanel(240, 84, 120, 40, kPanelEdge, kPanelFill, buffer);
  char position[32];
  std::snprintf(position, sizeof position, "X:%d Y:%d", state.markerX, state.markerY);
  DrawTextCentred(position, 240, 78, kWhite, buffer, 256);
  DrawTextCentred(state.sound ? "SOUND ON" : "NO SOUND", 240, 90, kWhite, buffer, 256);

  // Every 8 x 8 picture of the table, then the shots.
  for (int index = 5; index < kImageCount; ++index) {
    const int slot = index - 5;
    graphics->DrawImageByIndex(16 + (slot % 36) * 8, 160 + (slot / 36) * 10, index);
  }
  for (int index = 0; index < 4; ++index) graphics->DrawImageByIndex(64 + index * 12, 194, index);

  // Pictures 46 to 49 are the player facing left, up, right and down. The offset of 4 centres the
  // 8 x 8 picture on the marker.
  graphics->DrawImageByIndex(state.markerX - 4, state.markerY - 4, 46 + state.facing);
  ++state.frames;  // counted before the hand-over, which may end a headless run
  graphics->Present(false);
}

}  // namespace

int RunPlatformDemo() {
  OpenHardware();
  CGraphics* graphics = CGraphics::Instance();
  graphics->CacheWallImages();
  graphics->SetFramePeriod(130);
  BuildBorder();
  const int device = SoundDeviceOpen();
  state.sound = device >= 0;

  CInput* input = CInput::Instance();
  for (;;) {
    input->Poll();
    // Tested before moving and drawing, so the frame that quits is never drawn.
    if ((input->start && input->select) || TakeCloseRequest()) break;
    MoveMarker(*input);
    PumpSound(device, input->buttonA);
    DrawFrame(*input);
  }
  SoundDeviceClose(device);
  CloseHardware();
  ReturnToLauncher();
  return 0;
}

// Writes one JSON line with the marker, the frame count and whether sound opened.
void WritePlatformDemoState(std::FILE* out) {
  std::fprintf(out,
               "{\"program\": \"platform-demo\", \"markerX\": %d, \"markerY\": %d, "
               "\"frames\": %u, \"sound\": %s}\n",
               state.markerX, state.markerY, static_cast<unsigned>(state.frames),
               state.sound ? "true" : "false");
}
