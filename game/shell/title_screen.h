// The title screen. Returns true when the user chose QUIT; after NEW GAME the
// level manager's level is the chosen starting level minus 1.
#pragma once

bool RunTitleScreen();
