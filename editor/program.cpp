// What the back ends need to know of the editor: its entry, its window title
// and the summary the headless console writes with --state.
#include "platform/program.h"

#include <cstdio>

#include "editor/editor_main.h"
#include "editor/editor_menu.h"
#include "editor/editor_state.h"
#include "editor/map_list.h"

namespace {

const char* Bool(bool value) {
  return value ? "true" : "false";
}

void WriteJsonString(std::FILE* out, const char* text) {
  std::fputc('"', out);
  for (const char* c = text; *c != '\0'; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    if (byte == '"' || byte == '\\') {
      std::fprintf(out, "\\%c", byte);
    } else if (byte < 0x20) {
      std::fprintf(out, "\\u%04x", byte);
    } else {
      std::fputc(byte, out);
    }
  }
  std::fputc('"', out);
}

// Prints one JSON object on a single line, read from the editor state and the menu singleton; the
// field names and their order are fixed here.
void WriteEditorState(std::FILE* out) {
  const EditorState& state = TheEditorState();
  const EditorMenu* menu = EditorMenu::Instance();
  std::fprintf(out,
               "{\"program\": \"editor\", \"mapCount\": %d, \"currentMap\": %d, "
               "\"cursorColumn\": %d, \"cursorRow\": %d, \"wallKind\": %d, \"slotIds\": [",
               state.MapCount(), state.currentMap, state.cursorColumn, state.cursorRow,
               state.wallKind);
  // A comma and space go before every id but the first.
  for (int i = 0; i < kCreatureSlots; ++i) {
    std::fprintf(out, "%s%d", i == 0 ? "" : ", ", state.slotIds[i]);
  }
  std::fprintf(out,
               "], \"minimumCreatures\": %d, \"startingCreatures\": %d, \"menuOpen\": %s, "
               "\"menuKind\": %d, \"pickerOpen\": %s, \"message\": ",
               state.minimumCreatures, state.startingCreatures, Bool(state.menuOpen),
               static_cast<int>(state.menuKind), Bool(state.pickerOpen));
  // The menu's message goes through the escaper because a failed save puts its cause on a second
  // line.
  WriteJsonString(out, menu->Message());
  std::fprintf(out,
               ", \"menuSelected\": %d, \"pickerColumn\": %d, \"pickerRow\": %d, "
               "\"undoCurrent\": %d, \"undoTop\": %d, \"unsaved\": %s}\n",
               menu->Selected(), state.pickerColumn, state.pickerRow, state.undo->Current(),
               state.undo->Top(), Bool(HasUnsavedChanges(state)));
}

const ProgramInfo kEditor = {ProgramKind::Editor, "editor", "Zentravok level editor", EditorMain,
                             WriteEditorState, nullptr};

}  // namespace

// Every call returns the same static record.
const ProgramInfo& ThisProgram() {
  return kEditor;
}
