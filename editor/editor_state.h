// Everything the editor knows while it runs: the maps, the map being edited,
// the cursor, the creature slots and the open menus.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/undo_history.h"
#include "game/world/levels_file.h"

constexpr int kToolbarRow = kMapRows;  // the cursor's row below the map is the toolbar
constexpr int kCursorRows = 30;
constexpr int kEmptySlot = -1;

struct EditorState {
  EditorState();

  // The map being edited; null only while the list is empty (a failed load).
  MapRecord* CurrentMap();
  const MapRecord* CurrentMap() const;
  int MapCount() const { return static_cast<int>(maps.size()); }

  MapList maps;
  int currentMap = 0;
  int cursorColumn = 0;
  int cursorRow = 0;
  int wallKind = 1;
  int slotIds[kCreatureSlots];
  int slotPictures[kCreatureSlots];
  int minimumCreatures = 40;
  int startingCreatures = 60;
  bool menuOpen = false;
  uint8_t menuKind = 0;
  bool pickerOpen = false;
  int pickerColumn = 0;
  int pickerRow = 0;
  int cursorPulse = 10;
  int cursorPulseStep = 1;
  int pickerPulse = 10;
  int pickerPulseStep = 1;
  int cursorRepeat = -1;
  int pickerRepeat = -1;
  bool loadFailed = false;
  // The levels file as last loaded or saved, to tell unsaved changes.
  std::vector<uint8_t> savedFile;
  bool quit = false;
  std::unique_ptr<UndoHistory> undo;
  // The maps deleted, newest last, so that a desktop's Ctrl+Z can bring them
  // back; the console's buttons never do.
  struct DeletedMap {
    std::unique_ptr<MapRecord> map;
    int index;
    bool blankAdded;  // it was the only map, and a blank one took its place
  };
  std::vector<DeletedMap> deletedMaps;
};

// The one state of the running program.
EditorState& TheEditorState();
