// What the back ends need to know of the game: its entry, its window title
// and the summary the headless console writes with --state.
#include "platform/program.h"

#include <cstdio>
#include <map>
#include <string>

#include "game/audio/sound_manager.h"
#include "game/player/player.h"
#include "game/records/replay_file.h"
#include "game/shell/game_main.h"
#include "game/shell/game_state.h"
#include "game/world/game_object.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"

namespace {

// Spells a flag as a JSON literal, so the summary's flags read as booleans and not as numbers.
const char* Bool(bool value) {
  return value ? "true" : "false";
}

// Finds the current map's place in the level manager's list by comparing pointers; -1 when there
// is no list, no current map, or the current map is none of the list's entries.
int CurrentMapIndex(const CLevelManager* levels) {
  if (levels->maps == nullptr || levels->currentMap == nullptr) return -1;
  const MapList& maps = *levels->maps;
  for (size_t i = 0; i < maps.size(); ++i) {
    if (maps[i].get() == levels->currentMap) return static_cast<int>(i);
  }
  return -1;  // the built-in tutorial arena
}

// Writes one JSON object on a single line, ended by a newline, from the singletons' values at the
// moment of the call; the text is built by several fprintf calls, so a brace opened in one call is
// closed by a later one.
void WriteGameState(std::FILE* out) {
  const CGameState* state = CGameState::Instance();
  const CLevelManager* levels = CLevelManager::Instance();
  const CObjectManager* objects = CObjectManager::Instance();
  const CSoundManager* sound = CSoundManager::Instance();

  std::fprintf(out,
               "{\"program\": \"game\", \"frameCount\": %u, \"level\": %d, \"currentMap\": %d, "
               "\"paused\": %s, \"gameOver\": %s, \"tutorialMode\": %s, \"highestLevel\": %d, "
               "\"monsterCount\": %d, \"objects\": {",
               static_cast<unsigned>(state->frameCount), static_cast<int>(levels->level),
               CurrentMapIndex(levels), Bool(state->paused), Bool(state->gameOver),
               Bool(state->tutorialMode), static_cast<int>(state->highestLevel),
               static_cast<int>(objects->monsterCount));
  // Counts live objects per kind, skipping null and dead entries; std::map keeps the kinds in
  // ascending order, so the same world prints its kinds in the same order each time.
  std::map<int, int> kinds;
  for (const CGameObject* object : objects->Objects()) {
    if (object != nullptr && !object->dead) ++kinds[object->kind];
  }
  // The first entry gets no comma and every later one is preceded by ", ", so the result stays
  // valid JSON, including the empty {} when no object is alive.
  const char* separator = "";
  for (const auto& [kind, count] : kinds) {
    std::fprintf(out, "%s\"%d\": %d", separator, kind, count);
    separator = ", ";
  }
  std::fprintf(out, "}, \"player\": ");
  // Only player 1 is reported; without one the player object holds just present: false.
  if (const CPlayer* player = FindPlayer(1)) {
    std::fprintf(out,
                 "{\"present\": true, \"x\": %d, \"y\": %d, \"dir\": %u, \"score\": %d, "
                 "\"lives\": %d, \"hp\": %d, \"disks\": %u, \"speed\": %d, \"reload\": %u, "
                 "\"invulnerableTimer\": %u}",
                 static_cast<int>(player->x), static_cast<int>(player->y),
                 static_cast<unsigned>(player->dir), static_cast<int>(player->score),
                 static_cast<int>(player->lives), static_cast<int>(player->hp),
                 static_cast<unsigned>(player->disks), static_cast<int>(player->speed),
                 static_cast<unsigned>(player->reload),
                 static_cast<unsigned>(player->invulnerableTimer));
  } else {
    std::fprintf(out, "{\"present\": false}");
  }
  std::fprintf(out,
               ", \"settings\": {\"soundVolume\": %d, \"musicVolume\": %d, \"swapStereo\": %d}",
               static_cast<int>(sound->soundVolume), static_cast<int>(sound->musicVolume),
               static_cast<int>(sound->swapStereo));
  // For long unattended runs: whether the grid agrees with the list.
  int listed = 0;
  // Dead objects count here too: this is the number of non-null list entries, not of live ones as
  // in the kind counts above.
  for (const CGameObject* object : objects->Objects()) {
    if (object != nullptr) ++listed;
  }
  // gridConsistent is the check's own verdict, printed next to its separate fault counts rather
  // than worked out from them here.
  const GridCheck grid = objects->CheckGrid();
  std::fprintf(out,
               ", \"objectCount\": %d, \"gridConsistent\": %s, \"gridFaults\": {\"stray\": %d, "
               "\"stale\": %d, \"missing\": %d, \"outsideArena\": %d}, \"unfiled\": %d}\n",
               listed, Bool(grid.Consistent()), grid.strayEntries, grid.staleEntries,
               grid.missingEntries, grid.outsideArena, grid.unfiled);
}

// Exit status for a replay check: 0 when the file reads, otherwise 1 with the reader's error on
// stderr; the replay read is discarded either way.
int CheckReplay(const char* path) {
  Replay replay;
  std::string error;
  if (ReadReplayFile(path, &replay, &error)) return 0;
  std::fprintf(stderr, "zentravok: %s\n", error.c_str());
  return 1;
}

// The one description the back ends read: the program kind, its two names, GameMain as entry, the
// --state writer and the replay checker.
const ProgramInfo kGame = {ProgramKind::Game, "game",         "Zentravok",
                           GameMain,          WriteGameState, CheckReplay};

}  // namespace

// Returns the same static description on every call.
const ProgramInfo& ThisProgram() {
  return kGame;
}
