// The editor's entry, its frame loop and the dispatch of each frame's input.
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "platform/input.h"

// The menu's line when the window is closed with unsaved changes.
constexpr const char kUnsavedWarning[] = "UNSAVED CHANGES WILL BE LOST";

// The program's entry; returns only when the launcher could not be started.
int EditorMain();

// Loads the maps and makes the first one current; false when the file could
// not be read. With `newIfMissing`, a file that does not exist starts as one
// blank map, and saving creates it.
bool StartEditing(EditorState& state, const char* fileName, bool newIfMissing = false);

// The two lines the menu shows when the maps file was damaged: what was read
// and what saving will write (the editor holds `mapsHeld` maps).
std::string DamageMessage(const MapsFileDamage& damage, int mapsHeld);

// One frame's reaction to the buttons; draws the menu while it is open.
void HandleInput(const CInput& input, EditorState& state);
// What the menu's item does once chosen (kMenuNothing: nothing).
void ActOnMenuChoice(EditorState& state, int choice);

// The desktop window's close button: with nothing unsaved it leaves; else
// the first opens the menu with a warning, so the maps can still be saved,
// and a second one while the warning shows leaves.
void HandleCloseRequest(EditorState& state);
