/*
 * Sets up the editor state with empty creature slots and a fresh undo history, looks up the
 * current map by index, and keeps one program-wide instance.
 */
#include "editor/editor_state.h"

EditorState::EditorState() : undo(std::make_unique<UndoHistory>()) {
  for (int i = 0; i < kCreatureSlots; ++i) {
    slotIds[i] = kEmptySlot;
    slotPictures[i] = 0;
  }
}

MapRecord* EditorState::CurrentMap() {
  // An index out of range, as in an empty list, gives null.
  if (currentMap < 0 || currentMap >= MapCount()) return nullptr;
  return maps[currentMap].get();
}

const MapRecord* EditorState::CurrentMap() const {
  if (currentMap < 0 || currentMap >= MapCount()) return nullptr;
  return maps[currentMap].get();
}

EditorState& TheEditorState() {
  static EditorState* state = new EditorState();
  return *state;
}
