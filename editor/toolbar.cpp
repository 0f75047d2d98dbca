/*
 * Turns the toolbar column under the cursor into an action. Held buttons are handled on every
 * frame, for columns 0 to 3 (wall kinds) and 5 and 7 (mirrors). Releases handle the other items:
 * clearing, undo and redo, the creature slots, the two creature numbers and the map list. Each
 * action that changes tiles records them in the undo history right after. Columns outside these
 * ranges do nothing.
 */
#include "editor/toolbar.h"

#include "editor/creature_picker.h"
#include "editor/map_list.h"
#include "editor/map_tools.h"

// Columns 19 to 26 give slots 0 to 7.
int SlotUnderCursor(const EditorState& state) {
  return state.cursorColumn - kFirstSlotColumn;
}

void ToolbarHeld(EditorState& state, bool buttonA, bool buttonX) {
  const int column = state.cursorColumn;
  // Columns 0 to 3 choose wall kinds 1 to 4 and need no map, so this check comes before the map
  // check. X does nothing here.
  if (column <= 3) {
    if (buttonA) state.wallKind = column + 1;
    return;
  }
  MapRecord* map = state.CurrentMap();
  if (map == nullptr) return;
  // The mirrors act on every frame the button is held. After the first frame the tiles no longer
  // change, so Record adds no further steps.
  if (column == 5) {
    if (buttonA) {
      MirrorLeftToRight(map->tiles);
      state.undo->Record(map->tiles);
    }
    if (buttonX) {
      MirrorRightToLeft(map->tiles);
      state.undo->Record(map->tiles);
    }
  } else if (column == 7) {
    if (buttonA) {
      MirrorTopToBottom(map->tiles);
      state.undo->Record(map->tiles);
    }
    if (buttonX) {
      MirrorBottomToTop(map->tiles);
      state.undo->Record(map->tiles);
    }
  }
}

void ToolbarReleasedA(EditorState& state) {
  const int column = state.cursorColumn;
  MapRecord* map = state.CurrentMap();
  if (map == nullptr) return;
  if (column >= 9 && column <= 12) {
    ClearTiles(map->tiles);
    state.undo->Record(map->tiles);
  } else if (column >= 14 && column <= 16) {
    state.undo->Undo(map->tiles);
  } else if (column >= 19 && column <= 26) {
    OpenPicker(state, SlotUnderCursor(state));
  } else if (column == 28 || column == 29) {
    RaiseMinimumCreatures(state);
  } else if (column == 31 || column == 32) {
    RaiseStartingCreatures(state);
  } else if (column == 33) {
    // A refused insert or copy, when the list is full, leaves everything as it was.
    InsertMap(state);
  } else if (column == 34) {
    DeleteMap(state);
  } else if (column == 35) {
    CopyMap(state);
  } else if (column == 36) {
    PreviousMap(state);
  } else if (column == 39) {
    NextMap(state);
  }
}

void ToolbarReleasedX(EditorState& state) {
  const int column = state.cursorColumn;
  MapRecord* map = state.CurrentMap();
  if (map == nullptr) return;
  if (column >= 14 && column <= 16) {
    state.undo->Redo(map->tiles);
  } else if (column >= 19 && column <= 26) {
    EmptySlot(state, SlotUnderCursor(state));
  } else if (column == 28 || column == 29) {
    LowerMinimumCreatures(state);
  } else if (column == 31 || column == 32) {
    LowerStartingCreatures(state);
  } else if (column == 36) {
    // Columns 36 and 39 both work on the map list: A goes to the previous or next map, and X moves
    // the current map back or forward.
    MoveMapBack(state);
  } else if (column == 39) {
    MoveMapForward(state);
  }
}
