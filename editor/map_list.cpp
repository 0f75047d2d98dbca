/*
 * Moves maps between the editor state and the levels file, and reorders, inserts, copies, deletes
 * and restores them. While a map is shown, its creature slots and counts live in EditorState.
 * Every step that leaves a map first writes them back with StoreSlots, and every step that arrives
 * calls ArriveAtMap to reload them and restart undo from the new map's tiles. Unsaved changes are
 * found by encoding the maps with the live slots folded in and comparing the result with the bytes
 * kept at the last load or save. Save and journal outcomes become capitalised lines for the menu's
 * message panel.
 */
#include "editor/map_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "editor/creature_pictures.h"
#include "platform/program.h"

namespace {

// Counts given to a map made by InsertMap; the blank that replaces a deleted only map keeps
// MapRecord's defaults instead.
constexpr int kInsertedMinimum = 20;
constexpr int kInsertedStarting = 40;

// As many deleted maps as the list can hold are kept for bringing back.
constexpr size_t kMaxDeletedMaps = kMaxMaps;

bool ListFull(const EditorState& state) {
  return state.MapCount() >= kMaxMaps;
}

// The menu's message panel holds 38 characters a line.
constexpr std::size_t kPanelCharacters = 38;

// Text for the panel: the font has capitals only; longer than `width`, the
// text keeps its end, where a file's name says most.
std::string PanelText(const std::string& text, std::size_t width = kPanelCharacters) {
  // For example, with width 10 a 10-character name stays whole in capitals, while a 14-character
  // name keeps its last 8 characters after "..", making exactly 10.
  std::string line;
  for (char c : text) line += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (line.size() > width) line = ".." + line.substr(line.size() - width + 2);
  return line;
}

// Only '/' counts as a separator; a path without one is returned whole.
std::string NameOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

// One record's bytes, used to compare two maps by content.
std::vector<uint8_t> Encoded(const MapRecord& map) {
  std::vector<uint8_t> bytes(kMapRecordBytes);
  EncodeMapRecord(map, bytes.data());
  return bytes;
}

}  // namespace

bool LoadMaps(MapList& list, const char* fileName, MapsFileDamage* damage) {
  return ReadMaps(list, fileName, damage);
}

bool SaveMaps(const MapList& list, const char* fileName, SaveError* error) {
  return WriteMaps(list, fileName, error);
}

void StoreSlots(EditorState& state) {
  if (MapRecord* map = state.CurrentMap()) StoreSlotsInto(state, *map);
}

// Empty slots are skipped, so the ids are packed to the front: slots holding 5, empty and 9 store
// creatureIds 5 and 9 with a count of 2. All values are narrowed to uint8_t.
void StoreSlotsInto(const EditorState& state, MapRecord& map) {
  int count = 0;
  for (int i = 0; i < kCreatureSlots; ++i) {
    if (state.slotIds[i] == kEmptySlot) continue;
    map.creatureIds[count++] = static_cast<uint8_t>(state.slotIds[i]);
  }
  map.creatureCount = static_cast<uint8_t>(count);
  map.minimumCreatures = static_cast<uint8_t>(state.minimumCreatures);
  map.startingCreatures = static_cast<uint8_t>(state.startingCreatures);
}

// The file as it would be saved now. The stored maps are encoded, and then the current record is
// re-encoded from a copy with the live slots folded in, so the maps themselves stay untouched. The
// offset skips the leading count byte, so map 2 starts at 1 + 2 * kMapRecordBytes.
std::vector<uint8_t> EncodeEditedMaps(const EditorState& state) {
  std::vector<uint8_t> bytes = EncodeMaps(state.maps);
  const int current = state.currentMap;
  if (bytes.empty() || current < 0 || current >= state.MapCount()) return bytes;
  MapRecord edited = *state.maps[current];
  StoreSlotsInto(state, edited);
  EncodeMapRecord(edited, bytes.data() + 1 + current * kMapRecordBytes);
  return bytes;
}

void MarkSaved(EditorState& state) {
  state.savedFile = EncodeEditedMaps(state);
}

// Slots are stored first so the written file carries them. savedFile changes only on success, so
// after a failed save the maps still count as unsaved.
bool SaveEditedMaps(EditorState& state, const char* fileName, SaveError* error) {
  StoreSlots(state);
  if (!SaveMaps(state.maps, fileName, error)) return false;
  MarkSaved(state);
  return true;
}

std::string SaveMessage(bool saved, const char* fileName, const SaveError& error) {
  if (saved) return "MAPS SAVED";
  // After "ERROR SAVING " (13 characters) the name gets the other 25 of the 38 columns, and the
  // cause takes the second line.
  std::string cause = error.brief.empty() ? "the file could not be written" : error.brief;
  const std::string saving = "ERROR SAVING ";
  return saving + PanelText(NameOf(fileName), kPanelCharacters - saving.size()) + "\n" +
         PanelText(cause);
}

// The detailed reason goes to the terminal after the program name; the brief one goes to the
// panel.
std::string SaveAndTell(EditorState& state, const char* fileName) {
  SaveError error;
  const bool saved = SaveEditedMaps(state, fileName, &error);
  if (!saved) {
    std::fprintf(stderr, "%s: %s\n", ThisProgram().name,
                 error.detail.empty() ? "the maps could not be saved" : error.detail.c_str());
  }
  return SaveMessage(saved, fileName, error);
}

// Only the last notice's outcome is shown. The name gets 38 minus the 22 characters of ": A SAVE
// WAS CUT SHORT", which leaves 16.
std::string JournalMessage(const char* fileName, const std::vector<JournalNotice>& notices) {
  if (notices.empty()) return std::string();
  const char* outcome = "";
  switch (notices.back().outcome) {
    case JournalOutcome::kRestored:
      outcome = "THE MAPS BEFORE IT ARE BACK";
      break;
    case JournalOutcome::kKeptNew:
      outcome = "IT HAD FINISHED: ITS MAPS KEPT";
      break;
    case JournalOutcome::kUnchanged:
      outcome = "IT HAD CHANGED NOTHING";
      break;
    default:
      outcome = "SEE THE TERMINAL: NOTHING CHANGED";
      break;
  }
  const std::string cutShort = ": A SAVE WAS CUT SHORT";
  return PanelText(NameOf(fileName), kPanelCharacters - cutShort.size()) + cutShort + "\n" +
         outcome;
}

// After a failed load nothing can be saved, so nothing counts as unsaved.
bool HasUnsavedChanges(const EditorState& state) {
  if (state.loadFailed) return false;
  return EncodeEditedMaps(state) != state.savedFile;
}

// Every slot is cleared first, so a map with fewer creatures leaves the rest empty. With no
// current map the slots stay empty and the two counts keep their old values.
void LoadSlots(EditorState& state) {
  for (int i = 0; i < kCreatureSlots; ++i) {
    state.slotIds[i] = kEmptySlot;
    state.slotPictures[i] = 0;
  }
  const MapRecord* map = state.CurrentMap();
  if (map == nullptr) return;
  // A count above 8 came from outside the editor; only 8 ids fit the slots.
  const int count = map->UsedCreatureCount();
  for (int i = 0; i < count; ++i) {
    state.slotIds[i] = map->creatureIds[i];
    state.slotPictures[i] = CreaturePicture(map->creatureIds[i]);
  }
  state.minimumCreatures = map->minimumCreatures;
  state.startingCreatures = map->startingCreatures;
}

void ArriveAtMap(EditorState& state) {
  LoadSlots(state);
  // Reset comes before storing the arrived map's tiles, so undo never reaches back into the map
  // just left.
  state.undo->Reset();
  if (MapRecord* map = state.CurrentMap()) state.undo->StoreCurrent(map->tiles);
}

// Swaps index with index + 1. An index out of range, such as the last one, does nothing.
void SwapMaps(MapList& list, int index) {
  if (index < 0 || index + 1 >= static_cast<int>(list.size())) return;
  std::swap(list[index], list[index + 1]);
}

void PreviousMap(EditorState& state) {
  if (state.MapCount() == 0) return;
  StoreSlots(state);
  // Wraps around: from map 0 it goes to the last map.
  state.currentMap = state.currentMap == 0 ? state.MapCount() - 1 : state.currentMap - 1;
  ArriveAtMap(state);
}

void NextMap(EditorState& state) {
  if (state.MapCount() == 0) return;
  StoreSlots(state);
  // Wraps around from the last map back to map 0.
  state.currentMap = state.currentMap + 1 >= state.MapCount() ? 0 : state.currentMap + 1;
  ArriveAtMap(state);
}

// Map 0 cannot move back. The current index follows the moved map, so the same map stays on
// screen.
void MoveMapBack(EditorState& state) {
  if (state.currentMap <= 0 || state.MapCount() == 0) return;
  StoreSlots(state);
  SwapMaps(state.maps, state.currentMap - 1);
  --state.currentMap;
  ArriveAtMap(state);
}

void MoveMapForward(EditorState& state) {
  if (state.currentMap >= state.MapCount() - 1) return;
  StoreSlots(state);
  SwapMaps(state.maps, state.currentMap);
  ++state.currentMap;
  ArriveAtMap(state);
}

std::unique_ptr<MapRecord> MakeInsertedMap() {
  auto map = std::make_unique<MapRecord>();
  map->minimumCreatures = kInsertedMinimum;
  map->startingCreatures = kInsertedStarting;
  return map;
}

std::unique_ptr<MapRecord> MakeEmptiedMap() {
  return std::make_unique<MapRecord>();
}

bool InsertMap(EditorState& state) {
  // The count byte of the file cannot say more than 255.
  if (ListFull(state)) return false;
  StoreSlots(state);
  // Goes just after the current map, or at 0 in an empty list; with current 2, the new map becomes
  // index 3 and is shown.
  const int at = state.MapCount() == 0 ? 0 : state.currentMap + 1;
  state.maps.insert(state.maps.begin() + at, MakeInsertedMap());
  state.currentMap = at;
  ArriveAtMap(state);
  return true;
}

bool CopyMap(EditorState& state) {
  const MapRecord* source = state.CurrentMap();
  if (source == nullptr || ListFull(state)) return false;
  StoreSlots(state);
  // Appended at the end, not beside its source, as the copy help says, and then shown.
  state.maps.push_back(std::make_unique<MapRecord>(*source));
  state.currentMap = state.MapCount() - 1;
  ArriveAtMap(state);
  return true;
}

void DeleteMap(EditorState& state) {
  if (state.CurrentMap() == nullptr) return;
  std::unique_ptr<MapRecord> blank;
  // Deleting the only map puts a blank in its place, so a delete never leaves the list empty.
  if (state.MapCount() == 1) blank = MakeEmptiedMap();
  // Kept as it stands, its creature slots included.
  auto kept = std::make_unique<MapRecord>(*state.CurrentMap());
  StoreSlotsInto(state, *kept);
  // Once kMaxDeletedMaps are held, the oldest is dropped.
  if (state.deletedMaps.size() >= kMaxDeletedMaps) {
    state.deletedMaps.erase(state.deletedMaps.begin());
  }
  state.deletedMaps.push_back({std::move(kept), state.currentMap, blank != nullptr});
  state.maps.erase(state.maps.begin() + state.currentMap);
  if (blank) {
    state.maps.push_back(std::move(blank));
    state.currentMap = 0;
  } else if (state.currentMap == state.MapCount()) {
    state.currentMap = state.MapCount() - 1;
  }
  ArriveAtMap(state);
}

// Restores the newest deleted map first. If the blank that replaced an only map is still
// untouched, it is removed so the restored map stands alone; if it was drawn on, both maps are
// kept.
bool RestoreDeletedMap(EditorState& state) {
  if (state.deletedMaps.empty()) return false;
  EditorState::DeletedMap& deleted = state.deletedMaps.back();
  StoreSlots(state);
  // The blank that stood in for the only map goes again if nothing was
  // drawn on it.
  if (deleted.blankAdded && state.MapCount() == 1 &&
      Encoded(*state.maps[0]) == Encoded(*MakeEmptiedMap())) {
    state.maps.clear();
  }
  // A full list refuses, and the record stays on the stack for a later try.
  if (ListFull(state)) return false;
  // Maps may have been removed since the delete, so the old index is clamped: index 7 in a 4-map
  // list inserts at 4.
  const int at = std::min(deleted.index, state.MapCount());
  state.maps.insert(state.maps.begin() + at, std::move(deleted.map));
  state.deletedMaps.pop_back();
  state.currentMap = at;
  ArriveAtMap(state);
  return true;
}
