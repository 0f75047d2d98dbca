// What a desktop user asks for besides the console's buttons, and the little
// a desktop back end is told back. A desktop back end posts requests as they
// happen and CInput::Poll takes them, so each is seen by exactly one poll.
// The console and the headless console post nothing and ignore the notes, so
// the rules and every headless frame stay as they are.
#pragma once

#include <cstdint>

enum UserRequest : uint32_t {
  // Escape: back out of a menu through its resume item, or open the pause
  // menu in play; it never confirms a menu item.
  kRequestBack = 1u << 0,
  // The window lost the focus or was minimised: pause as START does.
  kRequestPause = 1u << 1,
};

void PostUserRequest(UserRequest request);
// The requests posted since the last call, as a mask of UserRequest.
uint32_t TakeUserRequests();

// The game's overall volume (0..256) after a volume button changed it, so
// that a desktop can show it; taken once.
void NoteSoundVolume(int volume);
bool TakeSoundVolumeNote(int* volume);

// The game's settings page is in the frame being drawn, so that a desktop
// can offer its own settings beside it (the controls page); taken once.
void NoteSettingsShown();
bool TakeSettingsShownNote();

// The frame being drawn is a menu over a world that stands still (the pause
// menu, the title menu): nothing in it moves but the highlight's pulse, so a
// desktop may show it at a lower rate; taken once.
void NoteStillMenuShown();
bool TakeStillMenuNote();
