// The list of maps: moving between them, reordering, inserting, copying and
// deleting, the exchange of the creature slots with the current map, and the
// file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "platform/safe_file.h"

// Replaces the list with the maps of the file; false when it cannot be read
// (the list is then untouched). `damage` tells what of a damaged file could
// not be read.
bool LoadMaps(MapList& list, const char* fileName, MapsFileDamage* damage = nullptr);
// Writes the whole list; false when nothing was saved (the old file stays),
// with `error` (when given) saying why.
bool SaveMaps(const MapList& list, const char* fileName, SaveError* error = nullptr);

// Between the current map and the editing slots and numbers.
void StoreSlots(EditorState& state);
void StoreSlotsInto(const EditorState& state, MapRecord& map);
void LoadSlots(EditorState& state);

// The levels file as saving would write it now, the current map's slots and
// numbers included, without storing them into the map.
std::vector<uint8_t> EncodeEditedMaps(const EditorState& state);
// Takes the maps as they stand for what is on disk (after loading).
void MarkSaved(EditorState& state);
// StoreSlots, then SaveMaps; a save that worked is marked as saved.
bool SaveEditedMaps(EditorState& state, const char* fileName, SaveError* error = nullptr);
// The panel's message after a save: "MAPS SAVED", or "ERROR SAVING" and the
// file's name with the cause on a second line, cut to the panel's width.
std::string SaveMessage(bool saved, const char* fileName, const SaveError& error);
// Saves the edited maps to `fileName` and returns the panel's message; a
// failure is told on stderr too, in full.
std::string SaveAndTell(EditorState& state, const char* fileName);
// The panel's message for what settling a journal did on opening the file
// (platform/save_journal.h); empty when nothing was settled.
std::string JournalMessage(const char* fileName, const std::vector<JournalNotice>& notices);
// Whether saving now would write anything but what was last loaded or
// saved. Undoing back to that state leaves nothing unsaved.
bool HasUnsavedChanges(const EditorState& state);
// Makes state.currentMap the map being edited: its slots, a fresh history.
void ArriveAtMap(EditorState& state);

// Puts the map deleted last back where it was and makes it the current map;
// false when none was deleted or the list is full.
bool RestoreDeletedMap(EditorState& state);

void SwapMaps(MapList& list, int index);
void PreviousMap(EditorState& state);
void NextMap(EditorState& state);
void MoveMapBack(EditorState& state);
void MoveMapForward(EditorState& state);
// Insert and copy refuse (and return false) when the list already holds as
// many maps as the file can count.
bool InsertMap(EditorState& state);
bool CopyMap(EditorState& state);
void DeleteMap(EditorState& state);

// The blank maps the editor makes: a new map to edit, and the one that stands
// in when the last map is deleted.
std::unique_ptr<MapRecord> MakeInsertedMap();
std::unique_ptr<MapRecord> MakeEmptiedMap();
