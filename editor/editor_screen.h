// Everything the editor shows besides the walls and the menu: the mirror
// guides, the protected cells, the toolbar, its help boxes, the picker and
// the cursor.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"

struct ToolbarHelp {
  const char* shortcut;  // null where the item has no such line
  const char* title;
  const char* hint;
};

// The help box of a toolbar column, or null for the columns without one.
const ToolbarHelp* HelpForColumn(int column);
// Draws a toolbar column's help box (nothing for null), `over` the one the
// frame already shows.
void DrawHelpBox(const ToolbarHelp* help, int column, uint16_t* buffer, bool over);

void DrawEditorScreen(EditorState& state, uint16_t* buffer);
