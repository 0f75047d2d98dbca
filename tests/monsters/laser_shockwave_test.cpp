// The laser beam and the explosion ring, frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "game/effects/laser.h"
#include "game/effects/shockwave.h"

namespace {

// Row stride of the 320-by-240 test buffers: pixel (x, y) is element y * kWidth + x.
constexpr int kWidth = 320;

struct Frame {
  int radius;
  uint32_t colour;
};

// Runs a ring as the effect manager does: update, then draw, until done.
std::vector<Frame> RunRing(CEShockwave* ring, std::vector<uint16_t>* buffer) {
  // Records each frame after its Draw; radius is held in eighths of a pixel, so the shift by 3
  // gives pixels (maximumRadius 160 is 20 pixels).
  std::vector<Frame> frames;
  while (!ring->done) {
    ring->Update();
    ring->Draw(buffer->data());
    frames.push_back({static_cast<int>(ring->radius >> 3), ring->colour});
  }
  return frames;
}

TEST(ShockwaveTest, RedRingGrowsFromThreeToTwentyPixelsAndFadesOverItsLastNineFrames) {
  std::vector<uint16_t> buffer(kWidth * 240, 0);
  CEShockwave ring(100, 100, 20, 8, 0xF800);
  // A reach of 20 pixels gives maximumRadius 20 * 8, and fadeStart 88 is nine 8-unit steps short
  // of it; red 992 is the five-bit level 31 of 0xF800 times 32.
  EXPECT_EQ(ring.maximumRadius, 160u);
  EXPECT_EQ(ring.fadeStart, 88u);
  EXPECT_EQ(ring.red, 992u);
  EXPECT_EQ(ring.redStep, 104);
  EXPECT_EQ(ring.greenStep, 0);
  EXPECT_EQ(ring.blueStep, 0);
  const std::vector<Frame> frames = RunRing(&ring, &buffer);
  // The radius is 3 pixels on the first frame and grows one pixel a frame up to 20: 18 frames.
  ASSERT_EQ(frames.size(), 18u);
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].radius, static_cast<int>(i) + 3);
    // Frames 0 to 8 (radius 3 to 11, at most 88 units) keep full colour; from radius 12 (96 units)
    // red drops by redStep each frame.
    if (i < 9) {
      EXPECT_EQ(frames[i].colour, 0xF800u) << i;
    }
  }
  EXPECT_EQ(frames[9].colour, static_cast<uint32_t>((992 - 104) >> 5) << 11);
  // After nine fading frames red is 992 - 9 * 104 = 56, and 56 >> 5 = 1 placed at bit 11 is
  // 0x0800.
  EXPECT_EQ(frames.back().colour, 0x0800u);
  EXPECT_EQ(buffer[100 * kWidth + 120], 0x0800);  // the last rings, 20 and 21 pixels out
  EXPECT_EQ(buffer[100 * kWidth + 121], 0x0800);
}

TEST(ShockwaveTest, ChannelsBelowHalfTheReachDoNotFade) {
  struct Case {
    uint32_t colour;
    uint32_t last;
  };
  const Case cases[] = {
      {0xFFE0, 0x0800},  // yellow: green fades fully, red to level 1
      {0x0841, 0x0841},  // too dark for any channel to have a step
      {0x001F, 0x0001},  // blue: 992 - 9 * 104 = 56, level 1
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> buffer(kWidth * 240, 0);
    CEShockwave ring(160, 116, 20, 8, c.colour);
    const std::vector<Frame> frames = RunRing(&ring, &buffer);
    ASSERT_EQ(frames.size(), 18u);
    EXPECT_EQ(frames.back().colour, c.last) << std::hex << c.colour;
  }
}

TEST(ShockwaveTest, DelayHoldsTheRingBeforeItGrows) {
  std::vector<uint16_t> buffer(kWidth * 240, 0);
  CEShockwave ring(100, 100, 20, 8, 0xF800);
  // Two frames of delay hold the ring before it grows: 18 + 2 = 20 frames.
  ring.delay = 2;
  EXPECT_EQ(RunRing(&ring, &buffer).size(), 20u);
}

TEST(LaserTest, LivesElevenEffectFramesPlusItsDelay) {
  for (int delay : {0, 3}) {
    CLaser laser(0x001F);
    laser.delay = delay;
    int frames = 0;
    // Counts Update calls until done, so with delay 3 the laser lasts 14 frames.
    while (!laser.done) {
      laser.Update();
      ++frames;
    }
    EXPECT_EQ(frames, 11 + delay);
  }
}

TEST(LaserTest, DrawsATwoPixelBeamEitherWay) {
  std::vector<uint16_t> buffer(kWidth * 240, 0);
  CLaser horizontal(0x001F);
  horizontal.x = 50;
  horizontal.y = 60;
  horizontal.width = -10;  // to the left of x
  horizontal.height = 2;
  // With a negative width the beam spans x + width to x inclusive: columns 40 to 50 on rows 60 and
  // 61.
  horizontal.Draw(buffer.data());
  for (int px = 40; px <= 50; ++px) {
    EXPECT_EQ(buffer[60 * kWidth + px], 0x001F) << px;
    EXPECT_EQ(buffer[61 * kWidth + px], 0x001F) << px;
  }
  // One past each end stays untouched: column 51 on row 60 and row 62 below the beam.
  EXPECT_EQ(buffer[60 * kWidth + 51], 0);
  EXPECT_EQ(buffer[62 * kWidth + 45], 0);

  CLaser vertical(0x07E0);
  vertical.x = 200;
  vertical.y = 100;
  vertical.width = 2;
  vertical.height = 30;
  // The span is inclusive vertically too: height 30 fills rows 100 to 130, and width 2 fills
  // columns 200 and 201.
  vertical.Draw(buffer.data());
  for (int py = 100; py <= 130; ++py) {
    EXPECT_EQ(buffer[py * kWidth + 200], 0x07E0) << py;
    EXPECT_EQ(buffer[py * kWidth + 201], 0x07E0) << py;
  }
  EXPECT_EQ(buffer[115 * kWidth + 202], 0);
}

}  // namespace
