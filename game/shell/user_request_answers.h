// How the game answers a desktop user's Escape and the window losing the
// focus (platform/user_requests.h). Escape never confirms a menu item: in play
// it opens the pause menu, in an open menu it acts as the menu's resume item,
// and where a menu has none it does nothing. Losing the focus in a level
// pauses as START does; on the title screen it changes nothing.
#pragma once

#include "game/shell/start_latch.h"
#include "platform/input.h"

// Once per pass of the frame loop, after the START latch's step.
// `levelComplete`: the level-complete panel is up or about to be.
void AnswerRequestsInLevel(const CInput& input, CStartLatch& startLatch, bool levelComplete);

// Once per frame of the title screen; `startLatch` is its START latch and
// `paused` whether its menu is open.
void AnswerRequestsOnTitle(const CInput& input, bool& startLatch, uint8_t& paused);
