// The editor's entry, its frame loop and the dispatch of each frame's input.
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "platform/input.h"

constexpr const char kMapsFile[] = "maps.dat";

// The program's entry; returns only when the launcher could not be started.
int EditorMain();

// Loads the maps and makes the first one current; false when the file could
// not be read.
bool StartEditing(EditorState& state, const char* fileName);

// The two lines the menu shows when the maps file was damaged: what was read
// and what saving will write (the editor holds `mapsHeld` maps).
std::string DamageMessage(const MapsFileDamage& damage, int mapsHeld);

// One frame's reaction to the buttons; draws the menu while it is open.
void HandleInput(const CInput& input, EditorState& state);

// The desktop window's close button: the first opens the menu, so unsaved
// maps can still be saved; one while the menu is open leaves.
void HandleCloseRequest(EditorState& state);
