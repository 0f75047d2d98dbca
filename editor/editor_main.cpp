#include "editor/editor_main.h"

#include <string>

#include "editor/creature_picker.h"
#include "editor/editor_menu.h"
#include "editor/editor_screen.h"
#include "editor/map_list.h"
#include "editor/map_tools.h"
#include "platform/graphics.h"
#include "platform/hardware.h"

namespace {

constexpr uint32_t kFramePeriod = 130;  // 13.0 ms
constexpr int kFirstSlotColumn = 19;

int SlotUnderCursor(const EditorState& state) {
  return state.cursorColumn - kFirstSlotColumn;
}

void RunMenu(const CInput& input, EditorState& state) {
  EditorMenu* menu = EditorMenu::Instance();
  switch (menu->Run(state.menuKind, input, CGraphics::Instance()->GetBackBuffer())) {
    case kMenuSave:
      StoreSlots(state);
      // A failed save must never look like a successful one; the old file
      // is still there.
      menu->SetMessage(SaveMaps(state.maps, kMapsFile) ? "MAPS SAVED" : "ERROR SAVING MAPS.DAT");
      break;
    case kMenuExit:
      state.quit = true;
      break;
    case kMenuResume:
      state.menuOpen = false;
      if (state.menuKind == kLoadFailedMenu) state.quit = true;
      break;
    default:
      break;
  }
}

// Held buttons on the wall kinds and the mirrors act on every frame.
void ToolbarHeld(const CInput& input, EditorState& state) {
  const int column = state.cursorColumn;
  if (column <= 3) {
    if (input.buttonA) state.wallKind = column + 1;
    return;
  }
  MapRecord* map = state.CurrentMap();
  if (map == nullptr) return;
  if (column == 5) {
    if (input.buttonA) {
      MirrorLeftToRight(map->tiles);
      state.undo->Record(map->tiles);
    }
    if (input.buttonX) {
      MirrorRightToLeft(map->tiles);
      state.undo->Record(map->tiles);
    }
  } else if (column == 7) {
    if (input.buttonA) {
      MirrorTopToBottom(map->tiles);
      state.undo->Record(map->tiles);
    }
    if (input.buttonX) {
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
    MoveMapBack(state);
  } else if (column == 39) {
    MoveMapForward(state);
  }
}

void Edit(const CInput& input, EditorState& state) {
  const int code = input.released;
  MoveCursor(input, state);
  if (MapRecord* map = state.CurrentMap()) PaintCell(input, state, map->tiles);
  if (code == kButtonVolUp) NextWallKind(state);
  if (code == kButtonVolDown) PreviousWallKind(state);
  if (code == kButtonL) PreviousMap(state);
  if (code == kButtonR) NextMap(state);
  // The map may have changed above; undo works on whichever is current now.
  if (code == kButtonY) {
    if (MapRecord* map = state.CurrentMap()) state.undo->Undo(map->tiles);
  }
  if (code == kButtonB) {
    if (MapRecord* map = state.CurrentMap()) state.undo->Redo(map->tiles);
  }
  if (state.cursorRow != kToolbarRow) return;
  ToolbarHeld(input, state);
  if (code == kButtonA) {
    ToolbarReleasedA(state);
  } else if (code == kButtonX) {
    ToolbarReleasedX(state);
  }
}

std::string MapsWord(int count) {
  return std::to_string(count) + (count == 1 ? " MAP" : " MAPS");
}

}  // namespace

std::string DamageMessage(const MapsFileDamage& damage, int mapsHeld) {
  std::string first, second;
  if (damage.mapsRead < damage.mapsCounted) {
    first = "MAPS FILE DAMAGED: " + std::to_string(damage.mapsRead) + " OF " +
            MapsWord(damage.mapsCounted) + " READ";
  } else {
    first = "MAPS FILE DAMAGED: BYTES AFTER THE MAPS";
  }
  if (damage.mapsRead == 0) {
    second = "SAVE MAPS WRITES ONE BLANK MAP";  // what the editor starts from
  } else {
    second = "SAVE MAPS WRITES ONLY THE " + MapsWord(mapsHeld) + " READ";
  }
  return first + "\n" + second;
}

bool StartEditing(EditorState& state, const char* fileName) {
  MapsFileDamage damage;
  if (!LoadMaps(state.maps, fileName, &damage)) return false;
  // A file of no maps gives a blank one to start from, as inserting would.
  if (state.maps.empty()) state.maps.push_back(MakeInsertedMap());
  state.currentMap = 0;
  ArriveAtMap(state);
  if (damage.Damaged()) {
    // Saving writes only what could be read: the designer hears of it now,
    // while the old file is still whole, not after it has been replaced.
    state.menuOpen = true;
    state.menuKind = kNormalMenu;
    EditorMenu::Instance()->SetMessage(DamageMessage(damage, state.MapCount()).c_str());
  }
  return true;
}

void HandleInput(const CInput& input, EditorState& state) {
  const int code = input.released;
  if (code == kButtonStart && !state.menuOpen) state.menuOpen = true;
  if (state.pickerOpen) {
    if (code == kButtonX) {
      ClosePicker(state);
      return;
    }
    if (code == kButtonA) {
      ChoosePickedCreature(state, SlotUnderCursor(state));
      return;
    }
  }
  if (state.menuOpen) {
    RunMenu(input, state);
    return;
  }
  if (state.pickerOpen) {
    MovePickerHighlight(input, state);
    return;
  }
  Edit(input, state);
}

void HandleCloseRequest(EditorState& state) {
  if (state.menuOpen) {
    state.quit = true;
  } else {
    state.menuOpen = true;
  }
}

int EditorMain() {
  EditorState& state = TheEditorState();
  OpenHardware();
  state.loadFailed = !StartEditing(state, kMapsFile);
  CInput* input = CInput::Instance();
  CGraphics* graphics = CGraphics::Instance();
  graphics->CacheWallImages();
  graphics->SetFramePeriod(kFramePeriod);

  while (!state.quit) {
    graphics->ClearScreen();
    if (state.loadFailed) {
      state.menuOpen = true;
      state.menuKind = kLoadFailedMenu;
      EditorMenu::Instance()->SetMessage("ERROR LOADING MAPS.DAT");
    } else if (MapRecord* map = state.CurrentMap()) {
      graphics->DrawWalls(map->tiles);
      DrawEditorScreen(state, graphics->GetBackBuffer());
    }
    input->Poll();
    if (TakeCloseRequest()) HandleCloseRequest(state);
    HandleInput(*input, state);
    graphics->Present(false);
  }

  CloseHardware();
  ReturnToLauncher();
  state.maps.clear();
  return 0;
}
