// The button names of the button-script language, in the order the program
// targets give them bits.
#pragma once

constexpr const char* kButtonNames[] = {
    "UP", "DOWN", "LEFT", "RIGHT", "UPLEFT", "UPRIGHT", "DOWNLEFT", "DOWNRIGHT", "A",
    "B",  "X",    "Y",    "L",     "R",      "START",   "SELECT",   "VOLUP",     "VOLDOWN"};
