/*
 * Turns a Replay into a little-endian file image and back. The image is a fixed header, holding
 * the levels digest, the random state, the settings, the loop's and menu's state, the result and
 * the poll and step counts, followed by one 32-bit word per step and a CRC-32 of all that comes
 * before. DecodeReplay checks the magic, version, header size, length and check sum before it
 * reads any field, then refuses values the game could not hold. AddPoll builds the steps during
 * play by run-length coding, and ReadReplayFile reads a file whole and passes it to DecodeReplay.
 */
#include "game/records/replay_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/input.h"
#include "platform/safe_file.h"

namespace {

// Everything before the steps; the file ends with a CRC-32 of all that
// comes before it.
constexpr std::size_t kHeaderBytes = 264;
constexpr std::size_t kCheckBytes = 4;
// A replay's steps are bounded so that a damaged count cannot ask for much
// memory: a day of polls at two per displayed frame, one step each.
constexpr uint32_t kMostSteps = 24u * 3600u * 154u;
// Tools start games far into a campaign; no campaign is this long.
constexpr int32_t kMostLevel = 1 << 20;

// Put16 and Put32 write the low byte first, and Get16 and Get32 read in the same order.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Signed values are stored as their two's-complement bits, and GetSigned casts them back.
void PutSigned(std::vector<uint8_t>& out, int32_t value) {
  Put32(out, static_cast<uint32_t>(value));
}

uint32_t Get16(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int32_t GetSigned(const uint8_t* p) {
  return static_cast<int32_t>(Get32(p));
}

// This is the reflected CRC-32 with polynomial 0xEDB88320, an all-ones start and a final
// inversion. The term 0u - (crc & 1u) is all ones only when the low bit is set, so the polynomial
// is XORed in only then.
uint32_t Crc32(const uint8_t* data, std::size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Each flag stands for one boolean of the shell state, six in all, so a flags byte above 63 is
// refused on reading.
enum ShellFlag : uint8_t {
  kFirstPassDraws = 1,
  kPaused = 2,
  kLatchArmed = 4,
  kLatchSpent = 8,
  kMenuWasShown = 16,
  kClosedAtEnd = 32,
};

}  // namespace

const char* ReplayEndName(ReplayEnd end) {
  switch (end) {
    case ReplayEnd::kGameOver:
      return "game over";
    case ReplayEnd::kQuit:
      return "quit";
    case ReplayEnd::kNewGame:
      return "new game";
    case ReplayEnd::kCut:
      return "cut off";
  }
  // Reached only by a value outside the four named ends.
  return "?";
}

uint64_t Replay::PollCount() const {
  uint64_t polls = 0;
  for (const ReplayStep& step : steps) polls += step.polls;
  return polls;
}

// A poll equal to the last step's buttons extends that step until it holds kReplayStepPolls. For
// example, held values 5, 5, 5, 9 give the steps {5, 3} and {9, 1}.
void Replay::AddPoll(uint32_t held) {
  if (!steps.empty() && steps.back().held == held && steps.back().polls < kReplayStepPolls) {
    ++steps.back().polls;
  } else {
    steps.push_back(ReplayStep{held, 1});
  }
}

std::vector<uint8_t> EncodeReplay(const Replay& replay) {
  std::vector<uint8_t> out;
  // Reserves the file's exact size: the header, four bytes per step and the check sum.
  out.reserve(kHeaderBytes + 4 * replay.steps.size() + kCheckBytes);
  for (char c : kReplayMagic) out.push_back(static_cast<uint8_t>(c));
  Put16(out, kReplayVersion);
  // The header size is written so that the reader can refuse a file whose layout differs.
  Put16(out, kHeaderBytes);
  for (uint8_t byte : replay.levelsDigest) out.push_back(byte);
  Put32(out, replay.levelsSize);
  PutSigned(out, replay.startLevel);
  for (uint32_t word : replay.random.words) Put32(out, word);
  out.push_back(replay.random.front);
  out.push_back(replay.swapStereo);
  // Two zero bytes pad front and swapStereo out to a four-byte field; the zeros after flags and
  // after end do the same.
  Put16(out, 0);
  PutSigned(out, replay.soundVolume);
  PutSigned(out, replay.musicVolume);
  PutSigned(out, replay.highestLevel);
  const ReplayShell& shell = replay.shell;
  uint8_t flags = 0;
  if (shell.firstPassDraws) flags |= kFirstPassDraws;
  if (shell.paused) flags |= kPaused;
  if (shell.latchArmed) flags |= kLatchArmed;
  if (shell.latchSpent) flags |= kLatchSpent;
  if (shell.menuWasShown) flags |= kMenuWasShown;
  if (shell.closedAtEnd) flags |= kClosedAtEnd;
  out.push_back(flags);
  out.push_back(0);
  Put16(out, 0);
  for (int32_t value :
       {shell.gameOverScale, shell.gameOverStep, shell.menuSelected, shell.menuPulse,
        shell.menuPulseStep, shell.menuPendingAction, shell.menuRepeatCount, shell.menuInSettings,
        shell.menuButtonHeld, shell.menuChosenLevel, shell.menuSidesHeld}) {
    PutSigned(out, value);
  }
  PutSigned(out, replay.score);
  PutSigned(out, replay.level);
  out.push_back(static_cast<uint8_t>(replay.end));
  out.push_back(0);
  Put16(out, 0);
  // The poll count is stored as a low and then a high 32-bit word, so the reader can check the
  // steps against it.
  const uint64_t polls = replay.PollCount();
  Put32(out, static_cast<uint32_t>(polls));
  Put32(out, static_cast<uint32_t>(polls >> 32));
  Put32(out, static_cast<uint32_t>(replay.steps.size()));
  for (const ReplayStep& step : replay.steps) {
    // Bits 20 and up hold polls minus one, so a run of 1 is stored as 0; the held bits are masked
    // with kHeldAll.
    Put32(out, (step.held & kHeldAll) | (step.polls - 1) << 20);
  }
  Put32(out, Crc32(out.data(), out.size()));
  return out;
}

ReplayError DecodeReplay(const uint8_t* data, std::size_t size, Replay* replay,
                         std::string* error) {
  *replay = Replay();
  // The replay is reset first, so every failure leaves it at its default. The magic takes 8 bytes
  // and the version follows at offset 8.
  if (size < 10 || std::memcmp(data, kReplayMagic, 8) != 0) {
    *error = "not a Zentravok replay";
    return ReplayError::kForeign;
  }
  const uint32_t version = Get16(data + 8);
  // The version is checked before any length, so a file of another version is reported as such
  // whatever its header size.
  if (version != kReplayVersion) {
    *error = "a replay of format version " + std::to_string(version) +
             "; this game reads version " + std::to_string(kReplayVersion);
    return ReplayError::kVersion;
  }
  if (size < kHeaderBytes + kCheckBytes) {
    *error = "truncated: " + std::to_string(size) + " bytes, shorter than the header";
    return ReplayError::kTruncated;
  }
  // The step count is the header's last word, and the size check just above keeps this read in
  // bounds.
  const uint32_t stepCount = Get32(data + kHeaderBytes - 4);
  if (Get16(data + 10) != kHeaderBytes || stepCount > kMostSteps) {
    *error = "damaged: the header does not hold together";
    return ReplayError::kDamaged;
  }
  // For example, 1000 steps make 264 + 4000 + 4 = 4268 bytes; any other size is either truncated
  // or has bytes after its end.
  const std::size_t expected = kHeaderBytes + 4 * static_cast<std::size_t>(stepCount) + kCheckBytes;
  if (size < expected) {
    *error = "truncated: " + std::to_string(size) + " bytes of " + std::to_string(expected);
    return ReplayError::kTruncated;
  }
  if (size > expected) {
    *error = "damaged: " + std::to_string(size - expected) + " bytes after its end";
    return ReplayError::kDamaged;
  }
  if (Crc32(data, size - kCheckBytes) != Get32(data + size - kCheckBytes)) {
    *error = "damaged: its check sum does not match its contents";
    return ReplayError::kDamaged;
  }

  // Fields start after the magic, the version and the header size, in the order EncodeReplay wrote
  // them.
  const uint8_t* p = data + 12;
  std::memcpy(replay->levelsDigest.data(), p, 32);
  p += 32;
  replay->levelsSize = Get32(p);
  replay->startLevel = GetSigned(p + 4);
  p += 8;
  for (uint32_t& word : replay->random.words) {
    word = Get32(p);
    p += 4;
  }
  replay->random.front = p[0];
  replay->swapStereo = p[1];
  // Skips front, swapStereo and two bytes of padding.
  p += 4;
  replay->soundVolume = GetSigned(p);
  replay->musicVolume = GetSigned(p + 4);
  replay->highestLevel = GetSigned(p + 8);
  p += 12;
  ReplayShell& shell = replay->shell;
  const uint8_t flags = p[0];
  shell.firstPassDraws = (flags & kFirstPassDraws) != 0;
  shell.paused = (flags & kPaused) != 0;
  shell.latchArmed = (flags & kLatchArmed) != 0;
  shell.latchSpent = (flags & kLatchSpent) != 0;
  shell.menuWasShown = (flags & kMenuWasShown) != 0;
  shell.closedAtEnd = (flags & kClosedAtEnd) != 0;
  // Skips the flags byte and its three bytes of padding.
  p += 4;
  for (int32_t* value : {&shell.gameOverScale, &shell.gameOverStep, &shell.menuSelected,
                         &shell.menuPulse, &shell.menuPulseStep, &shell.menuPendingAction,
                         &shell.menuRepeatCount, &shell.menuInSettings, &shell.menuButtonHeld,
                         &shell.menuChosenLevel, &shell.menuSidesHeld}) {
    *value = GetSigned(p);
    p += 4;
  }
  replay->score = GetSigned(p);
  replay->level = GetSigned(p + 4);
  const uint8_t end = p[8];
  // Score and level take 8 bytes, and end with its three bytes of padding takes the next 4.
  p += 12;
  const uint64_t polls = Get32(p) | static_cast<uint64_t>(Get32(p + 4)) << 32;
  // Skips the two poll words and the step count, which was already read.
  p += 12;

  // The check sum holds, so these can only come from a writer that is not
  // ours; they are refused all the same, as the game could not start there.
  const bool settingsFit = replay->soundVolume >= 0 && replay->soundVolume <= 256 &&
                           replay->musicVolume >= 0 && replay->musicVolume <= 256 &&
                           replay->swapStereo <= 1 && replay->highestLevel >= 0 &&
                           replay->highestLevel <= 8;
  // The loop and the menu only ever hold these.
  const bool shellFits =
      shell.gameOverScale >= 692 && shell.gameOverScale <= 1124 &&
      (shell.gameOverStep == 8 || shell.gameOverStep == -8) && shell.menuSelected >= 0 &&
      shell.menuSelected <= 3 && shell.menuPulse >= 0 && shell.menuPulse <= 31 &&
      (shell.menuPulseStep == 1 || shell.menuPulseStep == -1) && shell.menuPendingAction >= -1 &&
      shell.menuPendingAction <= 2 && (shell.menuInSettings & ~1) == 0 &&
      (shell.menuButtonHeld & ~1) == 0 && (shell.menuSidesHeld & ~1) == 0 &&
      shell.menuChosenLevel >= 0 && shell.menuChosenLevel <= kMostLevel;
  // A front above 30, an end past kCut, or any bit above the six named flags marks the file
  // damaged.
  if (replay->random.front > 30 || end > static_cast<uint8_t>(ReplayEnd::kCut) || !settingsFit ||
      !shellFits || flags > 63 || replay->startLevel < 0 || replay->startLevel > kMostLevel) {
    *error = "damaged: a field is out of its range";
    return ReplayError::kDamaged;
  }
  replay->end = static_cast<ReplayEnd>(end);
  // stepCount was bounded by kMostSteps, 13,305,600, so this resize asks for at most that many
  // steps.
  replay->steps.resize(stepCount);
  for (ReplayStep& step : replay->steps) {
    const uint32_t word = Get32(p);
    p += 4;
    step.held = word & kHeldAll;
    step.polls = (word >> 20) + 1;
    // Bits 20..31 are the count; the held bits above 19 are zero by mask.
  }
  // The steps must add up to the stored count; steps of 3 and 1 polls, for example, need a stored
  // count of 4.
  if (replay->PollCount() != polls) {
    *error = "damaged: its steps do not add up to its poll count";
    return ReplayError::kDamaged;
  }
  error->clear();
  return ReplayError::kNone;
}

bool ReadReplayFile(const char* path, Replay* replay, std::string* error) {
  std::FILE* file = OpenRegularFile(path);
  // The errno left by the failed open supplies the reason.
  if (file == nullptr) {
    *error = std::string("cannot read ") + path + ": " + std::strerror(errno);
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  // A replay is small; anything far larger is no replay of ours.
  constexpr std::size_t kMostBytes = 64u << 20;
  // Reads whole buffers until a short read or more than 64 MiB. A file that large then fails
  // decoding, because the longest valid replay, 264 + 4 × 13,305,600 + 4, is 53,222,668 bytes.
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (got < sizeof buffer || bytes.size() > kMostBytes) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    *error = std::string("cannot read ") + path;
    return false;
  }
  std::string why;
  if (DecodeReplay(bytes.data(), bytes.size(), replay, &why) != ReplayError::kNone) {
    *error = std::string(path) + ": " + why;
    return false;
  }
  return true;
}
