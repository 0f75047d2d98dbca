/*
 * Tests the headless virtual sound device and the SoundDevice functions built on it. The device
 * accepts only whole 4-byte frames into a 16384-byte buffer. The buffer drains at
 * kSoundFramesPerSecond frames per second of the clock count passed to each Write. The wrapper
 * functions hand out a handle, count the bytes accepted and can be made to fail through
 * SetSoundAvailable.
 */
#include "platform/sound_device.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/backends/headless/headless.h"
#include "platform/backends/headless/virtual_sound_device.h"
#include "platform/ticks.h"

namespace headless {
namespace {

// Counts of the clock by which the device has played `frames` frames.
uint64_t CountsForFrames(uint64_t frames) {
  // Rounds up, so the result is the first count by which that many frames have fully drained.
  return (frames * kCountsPerSecond + kSoundFramesPerSecond - 1) / kSoundFramesPerSecond;
}

TEST(VirtualSoundDeviceTest, TakesTwoFragmentsInWholeFramesAndNothingMore) {
  CVirtualSoundDevice device;
  device.Open(1000);
  // Of 7 bytes only one whole frame of 4 is taken, and the 3 left over are refused as a partial
  // frame.
  EXPECT_EQ(4, device.Write(1000, 7));  // whole 4-byte frames only
  EXPECT_EQ(0, device.Write(1000, 3));
  // 16384 - 4 = 16380 fills the rest of the buffer.
  EXPECT_EQ(16380, device.Write(1000, 100000));
  EXPECT_EQ(0, device.Write(1000, 4));
  EXPECT_EQ(16384, device.QueuedBytes(1000));
  EXPECT_EQ(16384u, device.BytesAccepted());
}

TEST(VirtualSoundDeviceTest, DrainsAt22050FramesPerSecondOfTheCounter) {
  CVirtualSoundDevice device;
  const uint64_t opened = 123456789;
  device.Open(opened);
  ASSERT_EQ(16384, device.Write(opened, 16384));
  const uint64_t played = opened + CountsForFrames(1000);
  // One count early, only 999 frames have drained, which leaves room for 999 * 4 = 3996 bytes. At
  // `played` the thousandth frame frees 4 more.
  EXPECT_EQ(3996, device.Write(played - 1, 100000));
  EXPECT_EQ(4, device.Write(played, 100000));

  // Kept full by a 13 ms frame loop for ten seconds, the device has taken
  // its two fragments plus exactly what it played.
  CVirtualSoundDevice loop;
  loop.Open(0);
  uint64_t now = 0;
  // Each step offers 1 MiB, far more than fits, so every write fills the buffer to the brim.
  for (; now <= 10 * kCountsPerSecond; now += 130 * kCountsPerUnit) loop.Write(now, 1 << 20);
  const uint64_t last = now - 130 * kCountsPerUnit;
  // The total is the first full buffer plus 4 bytes for each whole frame played by the time of the
  // last write, rounded down.
  EXPECT_EQ(16384 + 4 * (last * kSoundFramesPerSecond / kCountsPerSecond), loop.BytesAccepted());
}

TEST(VirtualSoundDeviceTest, IdleTimeDoesNotMakeRoomBeyondTheBuffer) {
  CVirtualSoundDevice device;
  device.Open(0);
  // After a minute of idle time, room is capped at one buffer rather than a minute of drained
  // frames.
  EXPECT_EQ(16384, device.Write(60 * kCountsPerSecond, 1 << 20));
  EXPECT_EQ(0, device.Write(60 * kCountsPerSecond, 4));
}

TEST(VirtualSoundDeviceTest, ClosedDeviceRefusesWrites) {
  CVirtualSoundDevice device;
  // A device that was never opened refuses writes with a negative result.
  EXPECT_LT(device.Write(0, 4), 0);
  device.Open(0);
  device.Close();
  EXPECT_LT(device.Write(0, 4), 0);
}

TEST(SoundDeviceTest, OpensUnlessMadeUnavailable) {
  const int handle = SoundDeviceOpen();
  ASSERT_GE(handle, 0);
  std::vector<char> bytes(20000, 0);
  EXPECT_EQ(16384, SoundDeviceWrite(handle, bytes.data(), int(bytes.size())));
  EXPECT_EQ(16384u, SoundBytesAccepted());
  // handle + 1 was never returned by SoundDeviceOpen, so the write is refused.
  EXPECT_LT(SoundDeviceWrite(handle + 1, bytes.data(), 4), 0);
  SoundDeviceClose(handle);
  EXPECT_LT(SoundDeviceWrite(handle, bytes.data(), 4), 0);
  // Closing an invalid handle must have no effect.
  SoundDeviceClose(-1);

  // Availability is turned back on at once so later opens in this process succeed.
  SetSoundAvailable(false);
  EXPECT_LT(SoundDeviceOpen(), 0);
  SetSoundAvailable(true);
  EXPECT_GE(SoundDeviceOpen(), 0);
}

}  // namespace
}  // namespace headless
