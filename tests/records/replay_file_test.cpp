// The replay file: what is written is read back whole, and anything else (a
// file cut short, a changed byte, another version, a foreign file) is refused
// with the reason, never played.
#include "game/records/replay_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/records/sha256.h"
#include "platform/input.h"

namespace {

// Fields are set to distinctive values, so a field the codec drops or swaps shows up in the round
// trip. It finishes with 5000 polls of one state followed by two single polls.
Replay Sample() {
  Replay replay;
  replay.levelsDigest = Sha256("maps", 4);
  replay.levelsSize = 37473;
  replay.startLevel = 3;
  // The generator is a shared instance, so seeding it here also changes its state for anything
  // that runs later.
  CRandom::Instance()->Seed(1234);
  replay.random = CRandom::Instance()->Save();
  replay.soundVolume = 100;
  replay.musicVolume = 7;
  replay.swapStereo = 1;
  replay.highestLevel = 5;
  replay.shell.firstPassDraws = false;
  replay.shell.latchSpent = true;
  replay.shell.gameOverScale = 1124;
  replay.shell.menuChosenLevel = 3;
  replay.score = 24650;
  replay.level = 4;
  replay.end = ReplayEnd::kGameOver;
  // 5000 equal polls are merged into runs of at most kReplayStepPolls, so they take two steps.
  for (int i = 0; i < 5000; ++i) replay.AddPoll(kHeldA | kHeldRight);
  replay.AddPoll(kHeldStart | kHeldPauseRequest);
  replay.AddPoll(0);
  return replay;
}

TEST(ReplayFileTest, WhatIsWrittenIsReadBack) {
  const Replay written = Sample();
  const std::vector<uint8_t> bytes = EncodeReplay(written);
  Replay read;
  std::string error;
  ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), &read, &error), ReplayError::kNone) << error;
  EXPECT_EQ(read.levelsDigest, written.levelsDigest);
  EXPECT_EQ(read.levelsSize, 37473u);
  EXPECT_EQ(read.startLevel, 3);
  EXPECT_EQ(read.random.front, written.random.front);
  // The saved generator state has 31 words, and front indexes them, so a front of 31 is refused
  // below.
  for (int i = 0; i < 31; ++i) EXPECT_EQ(read.random.words[i], written.random.words[i]);
  EXPECT_EQ(read.soundVolume, 100);
  EXPECT_EQ(read.musicVolume, 7);
  EXPECT_EQ(read.swapStereo, 1);
  EXPECT_EQ(read.highestLevel, 5);
  EXPECT_FALSE(read.shell.firstPassDraws);
  EXPECT_TRUE(read.shell.latchSpent);
  // Sample never sets latchArmed, so this checks the default survives encoding.
  EXPECT_FALSE(read.shell.latchArmed);
  EXPECT_EQ(read.shell.gameOverScale, 1124);
  EXPECT_EQ(read.shell.menuChosenLevel, 3);
  EXPECT_EQ(read.score, 24650);
  EXPECT_EQ(read.level, 4);
  EXPECT_EQ(read.end, ReplayEnd::kGameOver);
  ASSERT_EQ(read.steps.size(), written.steps.size());
  for (size_t i = 0; i < read.steps.size(); ++i) {
    EXPECT_EQ(read.steps[i].held, written.steps[i].held);
    EXPECT_EQ(read.steps[i].polls, written.steps[i].polls);
  }
}

TEST(ReplayFileTest, ButtonsAreRunsOfPollsSplitAtTheLongestStep) {
  const Replay replay = Sample();
  // 5000 polls of one state: a full step and the rest, then two single polls.
  ASSERT_EQ(replay.steps.size(), 4u);
  EXPECT_EQ(replay.steps[0].polls, kReplayStepPolls);
  EXPECT_EQ(replay.steps[1].polls, 5000u - kReplayStepPolls);
  EXPECT_EQ(replay.steps[2].held, kHeldStart | kHeldPauseRequest);
  EXPECT_EQ(replay.steps[3].held, 0u);
  EXPECT_EQ(replay.PollCount(), 5002u);
  // Header, one word per step, check sum.
  EXPECT_EQ(EncodeReplay(replay).size(), 264u + 4u * 4u + 4u);
}

TEST(ReplayFileTest, EveryCutIsRefused) {
  const std::vector<uint8_t> bytes = EncodeReplay(Sample());
  for (size_t size = 0; size < bytes.size(); ++size) {
    Replay read;
    std::string error;
    const ReplayError result = DecodeReplay(bytes.data(), size, &read, &error);
    // A prefix under 10 bytes is named foreign; from 10 bytes on it is called truncated.
    const ReplayError expected = size < 10 ? ReplayError::kForeign : ReplayError::kTruncated;
    EXPECT_EQ(result, expected) << size << " bytes: " << error;
    // Each refusal also fills in a reason.
    EXPECT_FALSE(error.empty());
  }
}

TEST(ReplayFileTest, EveryChangedByteIsRefused) {
  const std::vector<uint8_t> bytes = EncodeReplay(Sample());
  for (size_t at = 0; at < bytes.size(); ++at) {
    // Flipping the lowest and the highest bit of each byte must be refused, whether the byte is
    // header, step or check sum.
    for (uint8_t flip : {0x01, 0x80}) {
      std::vector<uint8_t> changed = bytes;
      changed[at] ^= flip;
      Replay read;
      std::string error;
      EXPECT_NE(DecodeReplay(changed.data(), changed.size(), &read, &error), ReplayError::kNone)
          << "byte " << at << " ^ " << int(flip);
    }
  }
  std::vector<uint8_t> longer = bytes;
  // One extra trailing byte is damage, not a truncation or an accepted file.
  longer.push_back(0);
  Replay read;
  std::string error;
  EXPECT_EQ(DecodeReplay(longer.data(), longer.size(), &read, &error), ReplayError::kDamaged);
}

TEST(ReplayFileTest, ForeignFilesAndOtherVersionsAreNamedAsSuch) {
  std::vector<uint8_t> bytes = EncodeReplay(Sample());
  // Overwriting byte 8 makes only the version differ, and the message must name that version.
  bytes[8] = 2;  // version 2
  Replay read;
  std::string error;
  EXPECT_EQ(DecodeReplay(bytes.data(), bytes.size(), &read, &error), ReplayError::kVersion);
  EXPECT_NE(error.find("version 2"), std::string::npos) << error;

  const std::string png = "\x89PNG\r\n\x1a\n and the rest of a picture";
  EXPECT_EQ(DecodeReplay(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &read, &error),
            ReplayError::kForeign);
  // A null buffer of size zero is reported as foreign, like any other too-short input.
  EXPECT_EQ(DecodeReplay(nullptr, 0, &read, &error), ReplayError::kForeign);
}

// EncodeReplay gives each spoiled replay a valid check sum, so these refusals must come from range
// checks on the decoded fields.
TEST(ReplayFileTest, FieldsOutsideTheirRangeAreRefusedEvenWithAGoodCheckSum) {
  struct Case {
    const char* what;
    void (*spoil)(Replay&);
  };
  const Case cases[] = {
      {"generator front", [](Replay& r) { r.random.front = 31; }},
      {"sound volume", [](Replay& r) { r.soundVolume = 257; }},
      {"music volume", [](Replay& r) { r.musicVolume = -1; }},
      {"swapped stereo", [](Replay& r) { r.swapStereo = 2; }},
      {"highest level", [](Replay& r) { r.highestLevel = 9; }},
      {"starting level", [](Replay& r) { r.startLevel = -1; }},
      {"end", [](Replay& r) { r.end = static_cast<ReplayEnd>(4); }},
      {"menu item", [](Replay& r) { r.shell.menuSelected = 4; }},
      {"pending action", [](Replay& r) { r.shell.menuPendingAction = 3; }},
      {"game-over scale", [](Replay& r) { r.shell.gameOverScale = 5000; }},
  };
  for (const Case& c : cases) {
    Replay replay = Sample();
    c.spoil(replay);
    const std::vector<uint8_t> bytes = EncodeReplay(replay);
    Replay read;
    std::string error;
    EXPECT_EQ(DecodeReplay(bytes.data(), bytes.size(), &read, &error), ReplayError::kDamaged)
        << c.what;
  }
}

TEST(ReplayFileTest, TheGeneratorGoesOnFromASavedStateAsItWouldHave) {
  CRandom* random = CRandom::Instance();
  random->Seed(99);
  // The generator is advanced first, so the saved state is a mid-stream one, not just a seed.
  for (int i = 0; i < 1000; ++i) random->Next();
  const CRandom::State saved = random->Save();
  std::vector<int> expected;
  for (int i = 0; i < 100; ++i) expected.push_back(random->Next());
  // Reseeding to a different seed shows that Restore replaces the whole state.
  random->Seed(5);
  ASSERT_TRUE(random->Restore(saved));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(random->Next(), expected[static_cast<size_t>(i)]);
  CRandom::State bad = saved;
  bad.front = 31;
  // A state with front out of range is refused, and Restore reports that with false.
  EXPECT_FALSE(random->Restore(bad));
}

TEST(Sha256Test, KnownDigests) {
  EXPECT_EQ(DigestText(Sha256("", 0)),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(DigestText(Sha256("abc", 3)),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  EXPECT_EQ(DigestText(Sha256(two.data(), two.size())),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // Fed in pieces, the same as whole.
  const std::string million(1000000, 'a');
  CSha256 pieces;
  // Pieces of 997 bytes cross the 64-byte SHA-256 blocks at shifting offsets. 1000000 is 1003 ×
  // 997 + 9, so the last piece is 9 bytes.
  for (size_t at = 0; at < million.size(); at += 997) {
    pieces.Add(million.data() + at, std::min<size_t>(997, million.size() - at));
  }
  EXPECT_EQ(DigestText(pieces.Finish()),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
