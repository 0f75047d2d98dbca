#include "editor/editor_seam.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "editor/creature_picker.h"
#include "editor/editor_main.h"
#include "editor/editor_menu.h"
#include "editor/editor_screen.h"
#include "editor/map_list.h"
#include "editor/map_tools.h"
#include "editor/toolbar.h"
#include "game/monsters/creature_kinds.h"
#include "platform/draw.h"
#include "platform/hardware.h"
#include "platform/levels_path.h"

namespace {

constexpr int kCellPixels = 8;
constexpr uint16_t kLabelColour = 0xFFF0;  // the help box's first line

// The picker's grid: 8 x 8 images 9 pixels apart on a square from (150, 193).
constexpr int kGridLeft = 150;
constexpr int kGridTop = 193;
constexpr int kGridSide = 39;
constexpr int kGridStep = 9;

bool InPicture(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// The picker cell under a point; false outside the grid.
bool GridCellAt(int x, int y, int* column, int* row) {
  if (x < kGridLeft || x >= kGridLeft + kGridSide || y < kGridTop || y >= kGridTop + kGridSide) {
    return false;
  }
  *column = std::clamp((x - kGridLeft - 1) / kGridStep, 0, kPickerSize - 1);
  *row = std::clamp((y - kGridTop - 1) / kGridStep, 0, kPickerSize - 1);
  return true;
}

// The toolbar's help boxes as a desktop user reaches the tools: the mouse,
// the wheel and the shortcuts instead of the console's buttons.
const ToolbarHelp kDesktopWallHelp = {"SHORTCUT: MOUSE WHEEL", "SELECT CURRENT WALL", nullptr};
const ToolbarHelp kDesktopMirrorAcrossHelp = {nullptr, "MIRROR LEFT TO RIGHT",
                                              "RIGHT CLICK: MIRROR RIGHT TO LEFT"};
const ToolbarHelp kDesktopMirrorDownHelp = {nullptr, "MIRROR TOP TO BOTTOM",
                                            "RIGHT CLICK: MIRROR BOTTOM TO TOP"};
const ToolbarHelp kDesktopClearHelp = {nullptr, "CLEAR SCREEN", "CTRL Z: UNDO"};
const ToolbarHelp kDesktopUndoHelp = {"SHORTCUT: CTRL Z UNDO  CTRL Y REDO", "UNDO LAST CHANGE",
                                      "RIGHT CLICK: REDO"};
const ToolbarHelp kDesktopCreatureHelp = {nullptr, "SELECT CREATURE",
                                          "RIGHT CLICK: CLEAR CREATURE"};
const ToolbarHelp kDesktopMinimumHelp = {nullptr, "MINIMUM CREATURES",
                                         "CLICK: INCREASE, RIGHT CLICK: DECREASE"};
const ToolbarHelp kDesktopStartingHelp = {nullptr, "STARTING CREATURES",
                                          "CLICK: INCREASE, RIGHT CLICK: DECREASE"};
const ToolbarHelp kDesktopDeleteHelp = {nullptr, "DELETE CURRENT MAP", "CTRL Z BRINGS IT BACK"};
const ToolbarHelp kDesktopPreviousHelp = {"SHORTCUT: PAGE UP", "PREVIOUS MAP",
                                          "RIGHT CLICK: MOVE THIS MAP BACK ONE SPOT"};
const ToolbarHelp kDesktopNextHelp = {"SHORTCUT: PAGE DOWN", "NEXT MAP",
                                      "RIGHT CLICK: MOVE THIS MAP ON ONE SPOT"};

// The console's help box where it names no button.
const ToolbarHelp* DesktopHelpForColumn(int column) {
  const ToolbarHelp* console = HelpForColumn(column);
  const struct {
    const char* consoleTitle;
    const ToolbarHelp* desktop;
  } replaced[] = {
      {"SELECT CURRENT WALL", &kDesktopWallHelp},
      {"MIRROR LEFT TO RIGHT", &kDesktopMirrorAcrossHelp},
      {"MIRROR TOP TO BOTTOM", &kDesktopMirrorDownHelp},
      {"CLEAR SCREEN", &kDesktopClearHelp},
      {"UNDO LAST CHANGE", &kDesktopUndoHelp},
      {"SELECT CREATURE", &kDesktopCreatureHelp},
      {"MINIMUM CREATURES", &kDesktopMinimumHelp},
      {"STARTING CREATURES", &kDesktopStartingHelp},
      {"DELETE CURRENT MAP", &kDesktopDeleteHelp},
      {"PREVIOUS MAP", &kDesktopPreviousHelp},
      {"NEXT MAP", &kDesktopNextHelp},
  };
  if (console == nullptr) return nullptr;
  for (const auto& r : replaced) {
    if (std::strcmp(console->title, r.consoleTitle) == 0) return r.desktop;
  }
  return console;
}

}  // namespace

bool EditorSeam::Editing() const {
  return !state.menuOpen && !state.pickerOpen && !state.loadFailed && state.CurrentMap() != nullptr;
}

bool EditorSeam::Picking() const {
  return state.pickerOpen && !state.menuOpen;
}

// Every cell on the way gets painted, however fast the pointer moves, as the
// cursor moving under a held button paints every cell it passes.
void EditorSeam::PaintAlong(int column, int row) {
  MapRecord* map = state.CurrentMap();
  const int dx = std::abs(column - dragColumn);
  const int dy = -std::abs(row - dragRow);
  const int stepX = dragColumn < column ? 1 : -1;
  const int stepY = dragRow < row ? 1 : -1;
  int error = dx + dy;
  while (dragColumn != column || dragRow != row) {
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      dragColumn += stepX;
    }
    if (twice <= dx) {
      error += dx;
      dragRow += stepY;
    }
    state.cursorColumn = dragColumn;
    state.cursorRow = dragRow;
    PaintCell(state, map->tiles, drag == Drag::Paint, drag == Drag::Clear);
  }
}

void EditorSeam::PointerMoved(int x, int y) {
  if (drag == Drag::Paint || drag == Drag::Clear) {
    if (!Editing()) {
      drag = Drag::None;
      return;
    }
    // A stroke stays on the map, so it never ends on a toolbar item.
    PaintAlong(std::clamp(x / kCellPixels, 0, kMapColumns - 1),
               std::clamp(y / kCellPixels, 0, kMapRows - 1));
    return;
  }
  if (!InPicture(x, y)) return;
  if (state.menuOpen) {
    const int item = EditorMenu::ItemAt(state.menuKind, x, y);
    if (item >= 0) EditorMenu::Instance()->Highlight(item);
  } else if (Editing()) {
    state.cursorColumn = x / kCellPixels;
    // An item pressed keeps the cursor on the toolbar until it is let go.
    state.cursorRow = drag == Drag::Toolbar ? kToolbarRow : y / kCellPixels;
  } else if (Picking()) {
    GridCellAt(x, y, &state.pickerColumn, &state.pickerRow);
  }
}

void EditorSeam::PointerPressed(int x, int y, bool right) {
  // One held button at a time; a second press of the same one means its
  // release was lost (it happened outside the window), so that drag is over.
  if (drag != Drag::None && right != dragRight) return;
  drag = Drag::None;
  if (!InPicture(x, y)) return;
  dragRight = right;
  if (state.menuOpen) {
    const int item = right ? -1 : EditorMenu::ItemAt(state.menuKind, x, y);
    if (item < 0) return;
    EditorMenu::Instance()->Highlight(item);
    drag = Drag::Menu;
    dragColumn = item;
    return;
  }
  if (Picking()) {
    if (right || GridCellAt(x, y, &state.pickerColumn, &state.pickerRow)) drag = Drag::Picker;
    return;
  }
  if (!Editing()) return;
  state.cursorColumn = x / kCellPixels;
  state.cursorRow = y / kCellPixels;
  dragColumn = state.cursorColumn;
  dragRow = state.cursorRow;
  if (state.cursorRow == kToolbarRow) {
    drag = Drag::Toolbar;
    ToolbarHeld(state, !right, right);
    return;
  }
  drag = right ? Drag::Clear : Drag::Paint;
  PaintCell(state, state.CurrentMap()->tiles, !right, right);
}

void EditorSeam::PointerReleased(int x, int y, bool right) {
  if (drag == Drag::None || right != dragRight) return;
  const Drag ended = drag;
  drag = Drag::None;
  if (ended == Drag::Toolbar && Editing()) {
    // A click acts on the item it was pressed on, as a desktop button does.
    if (!InPicture(x, y) || y / kCellPixels != kToolbarRow || x / kCellPixels != dragColumn) {
      return;
    }
    state.cursorColumn = dragColumn;
    state.cursorRow = kToolbarRow;
    if (right) {
      ToolbarReleasedX(state);
    } else {
      ToolbarReleasedA(state);
    }
  } else if (ended == Drag::Menu && state.menuOpen) {
    if (EditorMenu::ItemAt(state.menuKind, x, y) != dragColumn) return;
    EditorMenu* menu = EditorMenu::Instance();
    menu->Highlight(dragColumn);
    ActOnMenuChoice(state, menu->ChooseHighlighted());
  } else if (ended == Drag::Picker && Picking()) {
    if (right) {
      ClosePicker(state);
    } else if (GridCellAt(x, y, &state.pickerColumn, &state.pickerRow)) {
      ChoosePickedCreature(state, SlotUnderCursor(state));
    }
  }
}

void EditorSeam::WheelTurned(int steps) {
  if (!Editing()) return;
  // The four wall kinds go round, so a long turn needs no more than three.
  for (int i = 0; i < std::abs(steps) % 4; ++i) {
    if (steps > 0) {
      NextWallKind(state);
    } else {
      PreviousWallKind(state);
    }
  }
}

void EditorSeam::RunShortcut(Shortcut shortcut) {
  if (shortcut == Shortcut::Save) {
    if (state.loadFailed || state.CurrentMap() == nullptr) return;
    const std::string message = SaveAndTell(state, LevelsFile());
    if (state.menuOpen) {
      EditorMenu::Instance()->SetMessage(message.c_str());
    } else {
      notice = message;
      noticeFrames = kNoticeFrames;
    }
    return;
  }
  if (!Editing()) return;
  MapRecord* map = state.CurrentMap();
  switch (shortcut) {
    case Shortcut::Undo:
      // Once the map's own steps are all undone, Ctrl+Z brings back the map
      // deleted last.
      if (state.undo->Current() > 0 || !RestoreDeletedMap(state)) state.undo->Undo(map->tiles);
      break;
    case Shortcut::Redo:
      state.undo->Redo(map->tiles);
      break;
    case Shortcut::PreviousMap:
      PreviousMap(state);
      break;
    case Shortcut::NextMap:
      NextMap(state);
      break;
    case Shortcut::Save:
      break;
  }
}

bool EditorSeam::HasUnsavedChanges() const {
  return ::HasUnsavedChanges(state);
}

std::vector<uint8_t> EditorSeam::UnsavedFile() const {
  return EncodeEditedMaps(state);
}

void EditorSeam::SetLabel(int creatureId) {
  const char* name = CreatureName(creatureId);
  if (name == nullptr) return;
  std::size_t i = 0;
  for (; name[i] != '\0' && i + 1 < sizeof label; ++i) {
    label[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  }
  label[i] = '\0';
}

void EditorSeam::FrameDrawn() {
  label[0] = '\0';
  labelInPicker = false;
  helpColumn = Editing() && state.cursorRow == kToolbarRow ? state.cursorColumn : -1;
  if (Picking()) {
    SetLabel(PickerKind(state.pickerRow, state.pickerColumn));
    labelInPicker = true;
  } else if (Editing() && state.cursorRow == kToolbarRow) {
    const int slot = SlotUnderCursor(state);
    if (slot >= 0 && slot < kCreatureSlots && state.slotIds[slot] != kEmptySlot) {
      SetLabel(state.slotIds[slot]);
    }
  }
}

void EditorSeam::DrawOverlay(uint16_t* frame) {
  if (helpColumn >= 0) DrawHelpBox(DesktopHelpForColumn(helpColumn), helpColumn, frame, true);
  if (label[0] != '\0') {
    if (labelInPicker) {
      DrawPanel(168, 164, 150, 13, kPanelEdge, kPanelFill, frame);
      DrawTextCentred(label, 168, 164, kLabelColour, frame, 256);
    } else {
      // The slot's help box has no shortcut line: the name takes its place.
      DrawTextCentred(label, 160, 198, kLabelColour, frame, 256);
    }
  }
  // The menu shows its own line where the notice would be.
  if (state.menuOpen) noticeFrames = 0;
  if (noticeFrames > 0) {
    EditorMenu::DrawMessage(notice.c_str(), frame);
    --noticeFrames;
  }
}
