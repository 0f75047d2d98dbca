// Entry of the programs in a page. The page's script has loaded the browser's
// storage into /game or /editor before it calls this: the game keeps its
// settings, high scores and their replays in /game and reads the shipped
// levels (built in, in /levels) or the editor's, and shows a recorded game
// instead when the page asks; the editor edits /editor/maps.dat, a copy of
// the shipped levels on its first start.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/backends/web/web_page.h"
#include "platform/frame_schedule.h"
#include "platform/levels_path.h"
#include "platform/program.h"
#include "platform/replay_request.h"
#include "platform/settings_path.h"

namespace {

constexpr const char kShippedLevels[] = "/levels/maps.dat";
constexpr const char kEditedLevels[] = "/editor/maps.dat";

bool Exists(const char* path) {
  return access(path, F_OK) == 0;
}

// The first start of the editor gets the shipped levels to work on.
void CopyShippedLevels() {
  std::FILE* in = std::fopen(kShippedLevels, "rb");
  if (in == nullptr) return;
  std::FILE* out = std::fopen(kEditedLevels, "wb");
  bool good = out != nullptr;
  char buffer[4096];
  size_t got;
  while (good && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    good = std::fwrite(buffer, 1, got, out) == got;
  }
  good = good && !std::ferror(in);
  if (out != nullptr && std::fclose(out) != 0) good = false;
  std::fclose(in);
  // A part of the levels is worse than none: the editor says what is missing.
  if (!good) std::remove(kEditedLevels);
}

// The page made the folder; without it the files stay where they are named.
void ChangeDirectory(const char* dir) {
  if (chdir(dir) != 0) std::fprintf(stderr, "cannot change to %s\n", dir);
}

}  // namespace

int main() {
  const ProgramInfo& program = ThisProgram();
  SetFrameScheduleRule(FrameScheduleRule::Absolute);
  if (program.kind == ProgramKind::Editor) {
    if (!Exists(kEditedLevels)) CopyShippedLevels();
    ChangeDirectory("/editor");
    NameLevelsFile(kEditedLevels);
  } else {
    ChangeDirectory("/game");
    NameSettingsFile("/game/zentravok.cfg");
    const bool edited = web::PageWantsEditedLevels() && Exists(kEditedLevels);
    NameLevelsFile(edited ? kEditedLevels : kShippedLevels);
    // A recorded game to watch, as `game --replay FILE` shows one. The page
    // checked it as it was chosen; one that cannot be read now gets its one
    // line (the page shows it) and no game.
    const std::string replay = web::PageReplayFile();
    if (!replay.empty()) {
      if (program.checkReplay == nullptr || program.checkReplay(replay.c_str()) != 0) {
        web::PageProgramEnded(1);
        web::ParkProgram();
      }
      RequestReplay(replay.c_str(), ReplayMode::kWatch);
    }
  }
  web::PageProgramEnded(program.run());
  web::ParkProgram();
}
