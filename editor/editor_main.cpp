#include "editor/editor_main.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "editor/creature_picker.h"
#include "editor/editor_menu.h"
#include "editor/editor_screen.h"
#include "editor/editor_seam.h"
#include "editor/map_list.h"
#include "editor/map_tools.h"
#include "editor/toolbar.h"
#include "platform/editing_seam.h"
#include "platform/graphics.h"
#include "platform/hardware.h"
#include "platform/levels_path.h"

namespace {

constexpr uint32_t kFramePeriod = 130;  // 13.0 ms

void RunMenu(const CInput& input, EditorState& state) {
  const int choice =
      EditorMenu::Instance()->Run(state.menuKind, input, CGraphics::Instance()->GetBackBuffer());
  ActOnMenuChoice(state, choice);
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
  ToolbarHeld(state, input.buttonA != 0, input.buttonX != 0);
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

void ActOnMenuChoice(EditorState& state, int choice) {
  EditorMenu* menu = EditorMenu::Instance();
  switch (choice) {
    case kMenuSave:
      // A failed save must never look like a successful one; the old file
      // is still there.
      menu->SetMessage(SaveAndTell(state, LevelsFile()).c_str());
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

bool StartEditing(EditorState& state, const char* fileName, bool newIfMissing) {
  MapsFileDamage damage;
  const bool loaded = LoadMaps(state.maps, fileName, &damage);
  // A save of this file cut short last time was settled as it was opened.
  const std::string journal = JournalMessage(fileName, TakeJournalNotices());
  if (!loaded) {
    // Only a file that is not there at all is new; one that cannot be read
    // is an error, and saving must not replace it.
    struct stat info;
    if (!newIfMissing || stat(fileName, &info) == 0 || errno != ENOENT) return false;
    state.maps.clear();
    damage = MapsFileDamage();
  }
  // A file of no maps gives a blank one to start from, as inserting would.
  if (state.maps.empty()) state.maps.push_back(MakeInsertedMap());
  state.currentMap = 0;
  ArriveAtMap(state);
  MarkSaved(state);
  if (damage.Damaged()) {
    // Saving writes only what could be read: the designer hears of it now,
    // while the old file is still whole, not after it has been replaced.
    state.menuOpen = true;
    state.menuKind = kNormalMenu;
    EditorMenu::Instance()->SetMessage(DamageMessage(damage, state.MapCount()).c_str());
  } else if (!journal.empty()) {
    state.menuOpen = true;
    state.menuKind = kNormalMenu;
    EditorMenu::Instance()->SetMessage(journal.c_str());
  }
  return true;
}

namespace {

// Escape never confirms a menu item: it backs out of the creature picker as X
// does, closes the menu as RESUME EDITING does (the menu of a failed load has
// no such item), and opens the menu while editing.
void HandleBackRequest(EditorState& state) {
  if (state.menuOpen) {
    EditorMenu* menu = EditorMenu::Instance();
    if (state.menuKind == kLoadFailedMenu || menu->Armed()) return;
    menu->Reset();
    state.menuOpen = false;
  } else if (state.pickerOpen) {
    ClosePicker(state);
  } else {
    state.menuOpen = true;
  }
}

}  // namespace

void HandleInput(const CInput& input, EditorState& state) {
  if (input.backRequest) {
    HandleBackRequest(state);
    return;
  }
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
  EditorMenu* menu = EditorMenu::Instance();
  const bool warned = state.menuOpen && std::strcmp(menu->Message(), kUnsavedWarning) == 0;
  if (warned || !HasUnsavedChanges(state)) {
    state.quit = true;
    return;
  }
  state.menuOpen = true;
  menu->SetMessage(kUnsavedWarning);
}

int EditorMain() {
  EditorState& state = TheEditorState();
  OpenHardware();
  state.loadFailed = !StartEditing(state, LevelsFile(), LevelsFileNamed());
  EditorSeam seam(state);
  OfferEditingSeam(&seam);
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

  OfferEditingSeam(nullptr);
  CloseHardware();
  ReturnToLauncher();
  state.maps.clear();
  return 0;
}
