// game-headless as a listener meets it: the captured sound of a scripted
// battle, and the refusal to start without a sound device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/sound_table.h"
#include "game/world/levels_file.h"
#include "headless/temp_dir.h"
#include "support/headless_run.h"

namespace {

// The tests run the built game from the binary directory and read input scripts from the source
// tree.
const std::string kGame = std::string(ZV_BINARY_DIR) + "/game-headless";
const std::string kScripts = std::string(ZV_SOURCE_DIR) + "/tests/scripts/";

ProgramRun RunGame(const std::vector<std::string>& arguments) {
  return RunProgram(kGame, arguments);
}

// A walled field with shooting and charging creatures.
void WriteField(const TempDir& dir) {
  // Tiles are stored column by column, 29 to a column, so index c*29+r holds column c and row r.
  // For example, c=1, r=1 gives index 30, which is floor. Only the four border lines are set to 1.
  auto map = std::make_unique<MapRecord>();
  for (int c = 0; c < 40; ++c) {
    for (int r = 0; r < 29; ++r) {
      map->tiles[c * 29 + r] = (c == 0 || c == 39 || r == 0 || r == 28) ? 1 : 0;
    }
  }
  const uint8_t kinds[] = {2, 8, 9, 12};
  // Each kind is appended at creatureCount, which ends at 4.
  for (uint8_t kind : kinds) map->creatureIds[map->creatureCount++] = kind;
  map->minimumCreatures = 12;
  map->startingCreatures = 12;
  MapList maps;
  maps.push_back(std::move(map));
  // ASSERT_TRUE in a void helper only returns from WriteField, so callers go on even if the maps
  // file was not written.
  ASSERT_TRUE(WriteMaps(maps, dir.File("maps.dat").c_str()));
}

TEST(AudioRunTest, TheSoundOfAScriptedRunIsTheSameEveryTime) {
  TempDir dir;
  WriteField(dir);
  // Both runs use the same seed and script, and only the output file name differs between them.
  for (const char* name : {"first.wav", "second.wav"}) {
    const ProgramRun run = RunGame({"--dir", dir.Path(), "--seed", "3", "--input",
                                    kScripts + "audio_battle.txt", "--audio", dir.File(name)});
    ASSERT_EQ(0, run.status) << run.errors;
  }
  const std::string first = ReadWholeFile(dir.File("first.wav"));
  ASSERT_EQ(first, ReadWholeFile(dir.File("second.wav")));

  // 15 title frames and 760 of play, 13 ms each, two 1.3 s fade-ins (title
  // and level) and the device's 16384 bytes ahead: about 12.9 s of stereo.
  ASSERT_GT(first.size(), 44u + 12u * 88200u);
  // 44 is the WAV header size; 88200 bytes a second is 22050 frames of two 16-bit channels, so the
  // bounds bracket 12 to 14 seconds.
  EXPECT_LT(first.size(), 44u + 14u * 88200u);
  int16_t loudest = 0;
  size_t silent = 0;
  // Samples are read as little-endian pairs after the header; the at+1 bound skips a lone trailing
  // byte.
  for (size_t at = 44; at + 1 < first.size(); at += 2) {
    const auto sample = static_cast<int16_t>(uint8_t(first[at]) | uint8_t(first[at + 1]) << 8);
    loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(sample)));
    silent += sample == 0;
  }
  EXPECT_GT(loudest, 8000);
  // Fewer than one sample in ten may be exactly zero.
  EXPECT_LT(silent, (first.size() - 44) / 2 / 10);  // music all the way
}

TEST(AudioRunTest, WithoutASoundDeviceTheGameEndsBeforeAnyFrame) {
  TempDir dir;
  WriteField(dir);
  const ProgramRun run =
      RunGame({"--dir", dir.Path(), "--no-sound", "--dump", dir.File("frames"), "--frames", "100"});
  EXPECT_EQ(1, run.status) << run.errors;
  // Not a bare exit: the player is told why.
  EXPECT_NE(std::string::npos, run.errors.find("the sound device cannot be opened")) << run.errors;
  EXPECT_NE(std::string::npos, run.errors.find("the game needs it")) << run.errors;
  // Whatever --dump names must already be there and stay empty, since no frame was drawn.
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("frames")));
  // No settings file is written when the game ends this way.
  EXPECT_FALSE(std::filesystem::exists(dir.File("zentravok.cfg")));
}

TEST(AudioRunTest, ZvAssetsWritesEverySoundAsItIsBuiltIn) {
  TempDir dir;
  const ProgramRun run =
      RunProgram(std::string(ZV_BINARY_DIR) + "/zv-assets", {"sounds", "-o", dir.File("s")});
  ASSERT_EQ(0, run.status) << run.errors;
  for (int id = 0; id < kSoundCount; ++id) {
    SCOPED_TRACE(id);
    char name[32];
    // For example, id 7 gives "/s/sound-07.wav".
    std::snprintf(name, sizeof name, "/s/sound-%02d.wav", id);
    const std::string wav = ReadWholeFile(dir.Path() + name);
    const Sample& sound = *kSoundTable[id];
    // The file holds the header plus two bytes per mono sample, so a length of 1000 gives 2044
    // bytes.
    ASSERT_EQ(44u + 2u * sound.length, wav.size());
    EXPECT_EQ("RIFF", wav.substr(0, 4));
    EXPECT_EQ(std::string("\x01\x00\x01\x00\x22\x56\x00\x00", 8),
              wav.substr(20, 8));  // PCM, mono, 22050
    EXPECT_EQ(0,
              std::memcmp(wav.data() + 44, sound.data, 2u * sound.length));  // little-endian host
  }
}

}  // namespace
