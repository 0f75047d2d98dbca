// The game's entry: start-up, the frame loop and shutdown. Returns the exit
// status (1 when the sound output cannot be opened).
#pragma once

int GameMain();
