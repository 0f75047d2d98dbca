// The editor on the desktop, through the seam the editor offers: the mouse,
// the usual shortcuts, the window title with the file and its unsaved mark,
// the overlay over the shown picture, and ending on SIGTERM or SIGINT with
// the unsaved maps kept. Without an offered seam all of it stands aside.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace desktop {

// Pointer, wheel and shortcut events go to the editor; returns true when the
// event was taken and nothing else should act on it.
bool HandleEditorEvent(const SDL_Event& event);

// A key pressed with Ctrl in the editor is a shortcut, never a button, until
// it is let go; and Ctrl itself is no button there.
bool KeyTakenByShortcut(SDL_Scancode scancode);

// The editor points with the mouse: the pointer stays visible in full screen.
bool PointerInUse();

// Called at every poll of the buttons, before the events are handled.
void NoteEditorFrameDrawn();

// The frame to show: `frame` itself, or a copy with the editor's overlay.
// Also keeps the window title up to date.
const uint16_t* PrepareEditorFrame(const uint16_t* frame, SDL_Window* window,
                                   const char* baseTitle);

// "maps.dat - Zentravok level editor", with a leading "*" when unsaved.
std::string EditorWindowTitle(const char* levelsFile, bool unsaved, const char* baseTitle);

// From now on SIGTERM and SIGINT end the program at the next event pump,
// after keeping unsaved maps in a recovery file beside the levels file.
void CatchEndSignals();
// Ends the program if one of those signals came; called by the event pump.
void EndIfSignalled();

}  // namespace desktop
