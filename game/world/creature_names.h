// What the game creates for each creature id of a map, in words a level
// designer uses.
#pragma once

// The kind's name ("lemon shark"), or nullptr for an id the game cannot create.
const char* CreatureName(int id);
