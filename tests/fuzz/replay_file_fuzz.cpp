// The replay reader on any bytes: it never reads past them and either
// refuses them with a reason or reads a replay that writes back to exactly
// the same bytes (a file is read only as written).
#include <vector>

#include "fuzz/fuzz_check.h"
#include "game/records/replay_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly `size` bytes, so a read past the end is caught.
  const std::vector<uint8_t> bytes(data, data + size);
  Replay replay;
  std::string error;
  const ReplayError result = DecodeReplay(bytes.data(), bytes.size(), &replay, &error);
  if (result != ReplayError::kNone) {
    FUZZ_CHECK(!error.empty(), "a refused replay without a reason");
    return 0;
  }
  FUZZ_CHECK(EncodeReplay(replay) == bytes, "a replay read does not write back the same bytes");
  for (const ReplayStep& step : replay.steps) {
    FUZZ_CHECK(step.polls >= 1 && step.polls <= kReplayStepPolls, "a step of no polls or too many");
  }
  return 0;
}
