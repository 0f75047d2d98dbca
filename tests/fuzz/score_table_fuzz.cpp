// The high-score table as the game opens it, on any file: a table it takes
// is whole (ten entries at most, best first, replay names inside their
// folder) and saves back to a file that reads the same; anything else is
// renamed aside with its bytes intact, and the table starts empty.
#include <unistd.h>

#include <string>

#include "fuzz/fuzz_check.h"
#include "game/records/record_files.h"

namespace {

std::string Read(const char* path) {
  std::string text;
  if (std::FILE* file = std::fopen(path, "rb")) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    std::fclose(file);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The table lives beside the settings, in the working directory.
  if (chdir(ScratchDir()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EmptyScratchDir();
  WriteScratchFile(kScoresFileName, data, size);
  const std::string given(reinterpret_cast<const char*>(data), size);
  std::fflush(stderr);
  const CScoreTable table = LoadScoreTable();
  if (access(kScoresFileName, F_OK) != 0) {
    FUZZ_CHECK(table.Entries().empty(), "a damaged table was half taken");
    FUZZ_CHECK(Read("zentravok.scores.damaged") == given, "the damaged table was not kept whole");
    return 0;
  }
  FUZZ_CHECK(table.Entries().size() <= kScoreTableSize, "more than ten entries");
  for (size_t i = 0; i < table.Entries().size(); ++i) {
    const ScoreEntry& entry = table.Entries()[i];
    FUZZ_CHECK(entry.score > 0, "an entry without a score");
    FUZZ_CHECK(IsReplayName(entry.replay), "a replay name outside its folder");
    FUZZ_CHECK(i == 0 || table.Entries()[i - 1].score >= entry.score, "entries out of order");
  }
  FUZZ_CHECK(SaveScoreTable(table), "the table could not be saved");
  const CScoreTable again = LoadScoreTable();
  FUZZ_CHECK(again.Encode() == table.Encode(), "the saved table reads differently");
  return 0;
}
