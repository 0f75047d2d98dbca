// The editor on any levels file with any buttons (layout in program_run.h):
// it never crashes, its state stays in range, a file it saved is whole, and
// no temporary file is left behind.
#include <dirent.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/program_run.h"

namespace {

constexpr uint64_t kFrames = 300;

void CheckEditor() {
  const EditorState& state = TheEditorState();
  FUZZ_CHECK(state.MapCount() <= kMaxMaps, "more maps than a file holds");
  FUZZ_CHECK(
      state.MapCount() == 0 || (state.currentMap >= 0 && state.currentMap < state.MapCount()),
      "the current map is not in the list");
  FUZZ_CHECK(state.cursorColumn >= 0 && state.cursorColumn < kMapColumns,
             "cursor column out of range");
  FUZZ_CHECK(state.cursorRow >= 0 && state.cursorRow < kCursorRows, "cursor row out of range");
  FUZZ_CHECK(state.wallKind >= 1 && state.wallKind <= 4, "no wall kind chosen");
  for (const auto& map : state.maps) FUZZ_CHECK(map != nullptr, "a missing map in the list");

  // Unless it is the file the run started with, maps.dat is a saved file.
  std::ifstream file("maps.dat", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
  const ProgramRun& run = CurrentRun();
  const bool asGiven =
      run.mapsData != nullptr && bytes.size() == run.mapsSize &&
      (bytes.empty() || std::memcmp(bytes.data(), run.mapsData, bytes.size()) == 0);
  if (!asGiven && !bytes.empty()) {
    FUZZ_CHECK(bytes.size() == 1 + size_t(bytes[0]) * kMapRecordBytes,
               "a saved levels file is not whole");
  }

  DIR* dir = opendir(".");
  FUZZ_CHECK(dir != nullptr, "cannot list the working directory");
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    FUZZ_CHECK(name == "." || name == ".." || name == "maps.dat" || name == "zentravok.cfg",
               "a file other than the levels file was left behind");
  }
  closedir(dir);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScratchDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunProgramForked(data, size, kFrames, CheckEditor);
  return 0;
}
