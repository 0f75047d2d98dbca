// The sound manager: what it asks of the mixer, and the settings file.
#include "game/audio/sound_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/audio/mixer.h"
#include "game/audio/sound_table.h"
#include "game/player/player.h"
#include "game/shell/game_state.h"
#include "headless/temp_dir.h"
#include "platform/backends/headless/headless.h"
#include "platform/hardware.h"
#include "support/other_user.h"
#include "support/services.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Record(int32_t sound, int32_t music, uint8_t swap, int32_t highest) {
  Bytes bytes(16, 0);
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(sound) >> (8 * i));
    bytes[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(music) >> (8 * i));
    bytes[12 + i] = static_cast<uint8_t>(static_cast<uint32_t>(highest) >> (8 * i));
  }
  bytes[8] = swap;
  return bytes;
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    ResetGameServices();
    mixer = CMixer::Instance();
    sound = CSoundManager::Instance();
    state = CGameState::Instance();
    headless::SetSoundAvailable(true);
  }
  void TearDown() override {
    mixer->Close();
    *mixer = CMixer();
    state->highestLevel = 0;
    headless::SetSoundAvailable(true);
    std::filesystem::current_path(home);
  }

  void WriteSettings(const Bytes& bytes) {
    std::ofstream out("zentravok.cfg", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  static Bytes ReadSettings() {
    std::ifstream in("zentravok.cfg", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  int ActiveVoices() const {
    int count = 0;
    for (const Voice& voice : mixer->voices) count += voice.active;
    return count;
  }

  TempDir dir;
  std::filesystem::path home;
  CMixer* mixer = nullptr;
  CSoundManager* sound = nullptr;
  CGameState* state = nullptr;
};

TEST_F(SoundManagerTest, WithoutAFileTheDefaultsHoldAndExitWritesThem) {
  ASSERT_TRUE(sound->Init());
  EXPECT_EQ(128, sound->soundVolume);
  EXPECT_EQ(256, sound->musicVolume);
  EXPECT_EQ(0, sound->swapStereo);
  EXPECT_EQ(0, state->highestLevel);
  EXPECT_EQ(128, mixer->volume);
  EXPECT_EQ(256, mixer->musicVolume);
  EXPECT_GE(mixer->device, 0);
  sound->Shutdown();
  EXPECT_EQ(Record(128, 256, 0, 0), ReadSettings());
  EXPECT_EQ(-1, mixer->device);
}

TEST_F(SoundManagerTest, InitFailsWhenTheDeviceCannotBeOpened) {
  headless::SetSoundAvailable(false);
  WriteSettings(Record(77, 256, 0, 0));
  EXPECT_FALSE(sound->Init());
  EXPECT_EQ(77, sound->soundVolume);  // the settings were read first
}

TEST_F(SoundManagerTest, SettingsSurviveARoundTrip) {
  sound->LoadSettings();
  sound->SetSoundVolume(200);
  sound->SetMusicVolume(100);
  sound->ToggleSwapStereo();
  state->highestLevel = 4;
  ASSERT_TRUE(sound->SaveSettings());
  EXPECT_EQ(Record(200, 100, 1, 4), ReadSettings());

  sound->SetSoundVolume(1);
  sound->SetMusicVolume(2);
  sound->SetSwapStereo(0);
  state->highestLevel = 0;
  sound->LoadSettings();
  EXPECT_EQ(200, sound->soundVolume);
  EXPECT_EQ(100, sound->musicVolume);
  EXPECT_EQ(1, sound->swapStereo);
  EXPECT_EQ(4, state->highestLevel);
  EXPECT_EQ(200, mixer->volume);
  EXPECT_EQ(100, mixer->musicVolume);
  EXPECT_EQ(1, mixer->swapStereo);
}

TEST_F(SoundManagerTest, ShortAndLongFilesReplaceOnlyTheRecordsBytes) {
  struct Case {
    const char* what;
    Bytes file;
    int32_t sound, music, swap, highest;
  };
  Bytes longer = Record(90, 80, 1, 3);
  longer.insert(longer.end(), {0xFF, 0xFF, 0xFF, 0xFF});
  const Case cases[] = {
      {"empty", {}, 128, 256, 0, 0},
      {"half the sound volume", {0x40, 0x00}, 64, 256, 0, 0},             // 0x0040 over 0x0080
      {"into the music volume", {0x40, 0, 0, 0, 0x10}, 64, 0x110, 0, 0},  // clamped to 256
      {"up to the swap byte", {0, 1, 0, 0, 0x20, 0, 0, 0, 1}, 256, 32, 1, 0},
      {"longer", longer, 90, 80, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings(c.file);
    sound->LoadSettings();
    EXPECT_EQ(c.sound, sound->soundVolume);
    EXPECT_EQ(std::min(c.music, 256), sound->musicVolume);
    EXPECT_EQ(c.swap, sound->swapStereo);
    EXPECT_EQ(c.highest, state->highestLevel);
  }
}

TEST_F(SoundManagerTest, OutOfRangeValuesAreHandledWithoutHarm) {
  WriteSettings(Record(100, 999, 7, 50));
  sound->LoadSettings();
  EXPECT_EQ(256, sound->musicVolume);
  EXPECT_EQ(0, sound->swapStereo);  // only 1 swaps
  EXPECT_EQ(8, state->highestLevel);
  state->highestLevel = 0;
  ASSERT_TRUE(sound->SaveSettings());
  EXPECT_EQ(Record(100, 256, 0, 50), ReadSettings());  // the file keeps its level

  WriteSettings(Record(100, -7, 0, -3));
  sound->LoadSettings();
  EXPECT_EQ(0, sound->musicVolume);
  EXPECT_EQ(0, state->highestLevel);
}

// A sound volume outside 0..256 can only come from a damaged file: the game
// starts from the default instead, so VOL UP is heard at once and the damage
// is not written back. Every value in range is kept as read.
TEST_F(SoundManagerTest, ADamagedSoundVolumeStartsFromTheDefault) {
  struct Case {
    int32_t inFile, loaded;
  };
  const Case cases[] = {{0, 0},     {1, 1},     {200, 200},  {256, 256},     {-1, 128},
                        {-40, 128}, {257, 128}, {1000, 128}, {INT_MAX, 128}, {INT_MIN, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inFile);
    WriteSettings(Record(c.inFile, 256, 0, 0));
    sound->LoadSettings();
    EXPECT_EQ(c.loaded, sound->soundVolume);
    EXPECT_EQ(c.loaded, mixer->volume);
    sound->SoundVolumeUp();
    EXPECT_EQ(std::min(c.loaded + 1, 256), sound->soundVolume);
    ASSERT_TRUE(sound->SaveSettings());
    EXPECT_EQ(Record(std::min(c.loaded + 1, 256), 256, 0, 0), ReadSettings());
  }
}

TEST_F(SoundManagerTest, TheStoredHighestLevelNeverGoesDown) {
  struct Case {
    int32_t inFile, reached, written;
  };
  const Case cases[] = {{5, 3, 5}, {5, 0, 5}, {2, 6, 6}, {0, 0, 0}, {0, 8, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.inFile << " " << c.reached);
    WriteSettings(Record(128, 256, 0, c.inFile));
    sound->LoadSettings();
    state->highestLevel = c.reached;
    ASSERT_TRUE(sound->SaveSettings());
    EXPECT_EQ(Record(128, 256, 0, c.written), ReadSettings());
  }
}

TEST_F(SoundManagerTest, AFailedSaveIsReported) {
  std::filesystem::create_directory("zentravok.cfg");  // cannot be replaced by a file
  sound->LoadSettings();
  EXPECT_FALSE(sound->SaveSettings());
  EXPECT_TRUE(std::filesystem::is_directory("zentravok.cfg"));
  EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(dir.Path()),
                              std::filesystem::directory_iterator()));  // no temporary left
}

// The file holds the highest level reached: a file the game could not read
// is left as it is, and the player hears why the settings were not saved.
TEST_F(SoundManagerTest, ASettingsFileThatCannotBeReadIsNotReplaced) {
  ASSERT_EQ(0, mkfifo("zentravok.cfg", 0644));  // would block a plain open
  alarm(20);
  sound->LoadSettings();
  alarm(0);
  EXPECT_EQ(128, sound->soundVolume);
  state->highestLevel = 3;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(sound->SaveSettings());
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
  EXPECT_NE(std::string::npos, said.find("zentravok.cfg")) << said;
  EXPECT_TRUE(std::filesystem::is_fifo("zentravok.cfg"));
  std::filesystem::remove("zentravok.cfg");

  // Writable but not readable by the player, in a folder anyone may write.
  WriteSettings(Record(100, 200, 1, 5));
  ASSERT_EQ(0, chmod("zentravok.cfg", 0200));
  GiveToChildUser("zentravok.cfg");
  ASSERT_EQ(0, chmod(dir.Path().c_str(), 0777));
  const ChildResult saved = InChild([&] {
    sound->LoadSettings();
    state->highestLevel = 0;
    return sound->SaveSettings();
  });
  ASSERT_EQ(0, chmod("zentravok.cfg", 0600));
  if (saved == ChildResult::kCannotRun) GTEST_SKIP() << "no other user to run as";
  EXPECT_EQ(ChildResult::kFalse, saved);
  EXPECT_EQ(Record(100, 200, 1, 5), ReadSettings());
}

TEST_F(SoundManagerTest, AFailedSaveSaysSoOnceOnStderr) {
  // A link into a folder that is not there: nothing can be written.
  ASSERT_EQ(0, symlink("gone/zentravok.cfg", "zentravok.cfg"));
  sound->LoadSettings();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(sound->SaveSettings());
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
  EXPECT_NE(std::string::npos, said.find("zentravok.cfg")) << said;
  EXPECT_TRUE(std::filesystem::is_symlink("zentravok.cfg"));
}

// Another user plants zentravok.cfg in a folder everyone shares, pointing at
// a file of the player's: the game does not follow it, names it, and the
// player's file stays as it was.
TEST_F(SoundManagerTest, ALinkPlantedByAnotherUserInASharedFolderIsRefused) {
  uid_t uid = 0;
  gid_t gid = 0;
  if (geteuid() != 0 || !FindOtherUser(&uid, &gid)) {
    GTEST_SKIP() << "needs root and a second user (nobody) to plant the link";
  }
  TempDir mine;
  const std::string notes = mine.File("notes.txt");
  std::ofstream(notes) << std::string(52, 'n');
  ASSERT_EQ(0, chmod(dir.Path().c_str(), 01777));
  const std::string link = dir.File("zentravok.cfg");
  ASSERT_EQ(ChildResult::kTrue, InChild([&] { return symlink(notes.c_str(), link.c_str()) == 0; }));
  sound->LoadSettings();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(sound->SaveSettings());
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, said.find("zentravok.cfg is a link of another user")) << said;
  EXPECT_EQ(52u, std::filesystem::file_size(notes));
  ASSERT_EQ(0, chmod(dir.Path().c_str(), 0700));
}

TEST_F(SoundManagerTest, VolumeButtonsStepOncePerCall) {
  sound->LoadSettings();
  for (int pass = 0; pass < 200; ++pass) sound->SoundVolumeUp();
  EXPECT_EQ(256, sound->soundVolume);
  EXPECT_EQ(256, mixer->volume);
  for (int pass = 0; pass < 300; ++pass) sound->SoundVolumeDown();
  EXPECT_EQ(0, sound->soundVolume);
  sound->SetMusicVolume(300);
  EXPECT_EQ(256, sound->musicVolume);
  sound->SetMusicVolume(-1);
  EXPECT_EQ(0, mixer->musicVolume);
}

TEST_F(SoundManagerTest, SilentRequestsPlayNothingButAFarSoundHoldsAVoice) {
  GetPlayer(1)->x = 0;
  GetPlayer(1)->y = 0;
  sound->Play(4, 0, 0, 2);
  EXPECT_EQ(0, ActiveVoices());
  sound->Play(5, 0, 256, 2);  // one ear is enough
  EXPECT_EQ(1, ActiveVoices());
  EXPECT_EQ(0, mixer->voices[7].leftVolume);
  sound->PlayAt(8, 39, 28, 1);
  EXPECT_EQ(2, ActiveVoices());
  EXPECT_EQ(0, mixer->voices[6].leftVolume);
  EXPECT_EQ(0, mixer->voices[6].rightVolume);
  ForgetPlayers();
}

TEST_F(SoundManagerTest, StopMusicLeavesTheMixerAloneUntilMusicStarted) {
  mixer->musicActive = 1;
  sound->StopMusic();
  EXPECT_EQ(1, mixer->musicActive);
  sound->PlayMusic(2);
  EXPECT_EQ(1, sound->musicState);
  EXPECT_EQ(2, mixer->musicId);
  sound->StopMusic();
  EXPECT_EQ(0, mixer->musicActive);
  EXPECT_EQ(-1, sound->musicState);
}

TEST_F(SoundManagerTest, FadeInRampsTheMusicWhileAudioKeepsFlowing) {
  ASSERT_TRUE(sound->Init());
  sound->SetMusicVolume(200);
  const uint32_t start = ReadTicks();
  const uint64_t before = headless::SoundBytesAccepted();
  sound->PlayMusicFadeIn(3);
  const uint32_t units = TicksElapsed(start);
  EXPECT_GE(units, 201u * 49);  // 201 steps of 5 ms (each counted to the nearest unit)
  EXPECT_LE(units, 201u * 51);
  EXPECT_EQ(200, sound->musicVolume);
  EXPECT_EQ(200, mixer->musicVolume);
  EXPECT_EQ(1, mixer->musicActive);
  EXPECT_EQ(3, mixer->musicId);
  // The device was kept full: its two fragments plus everything it played.
  const uint64_t played = uint64_t(units) * 22050 / 10000 * 4;
  EXPECT_GE(headless::SoundBytesAccepted() - before, played + 16384 - 2048 - 4 * 512);
  sound->Shutdown();
}

// A level's music goes on where the last level left it, so however short
// or long the levels are, the four tracks take turns: in ten minutes of
// play, with a level start every so often, no track starts more than four
// times. Before any music has played, a level starts its own track.
TEST_F(SoundManagerTest, TenMinutesOfLevelsHearEachTrackAtMostFourTimes) {
  ASSERT_TRUE(sound->Init());
  mixer->musicId = -1;
  mixer->musicData = nullptr;
  mixer->musicLength = 0;
  mixer->musicActive = 0;
  sound->ResumeMusicFadeIn(1);
  EXPECT_EQ(1, mixer->musicId);
  EXPECT_LT(mixer->musicPosition, 2 * kSoundRate);  // from the top, then the fade-in
  EXPECT_EQ(1, mixer->musicActive);
  EXPECT_EQ(1, sound->musicState);
  int starts[kMusicCount] = {0, 0, 0, 0};
  starts[1] = 1;
  int32_t lastId = mixer->musicId;
  // Levels of 20 s to 3 minutes, each start resuming the music after a stop.
  const int levelSeconds[] = {20, 95, 31, 180, 45, 22, 60, 75, 40, 50};
  int64_t mixed = 0;
  for (int level = 0; mixed < 600LL * kSoundRate; level = (level + 1) % 10) {
    sound->StopMusic();
    const int32_t at = mixer->musicPosition;
    sound->ResumeMusicFadeIn(level & 3);
    if (mixer->musicId == lastId) {
      EXPECT_GE(mixer->musicPosition, at);  // not from the start
    }
    for (int64_t frames = 0; frames < int64_t(levelSeconds[level]) * kSoundRate; frames += 512) {
      mixer->queued = 0;  // as if the device had taken everything
      mixer->Mix();
      if (mixer->musicId != lastId) {
        lastId = mixer->musicId;
        ++starts[lastId];
      }
    }
    mixed += int64_t(levelSeconds[level]) * kSoundRate;
  }
  for (int id = 0; id < kMusicCount; ++id) {
    EXPECT_GE(starts[id], 3) << id;
    EXPECT_LE(starts[id], 4) << id;
  }
  sound->Shutdown();
}

}  // namespace
