// Which levels file the programs read and the editor writes: "maps.dat" in
// the working directory, as on the console, unless the user named another
// when starting the program (`editor FILE`, `game-headless --levels FILE`).
#pragma once

constexpr const char kDefaultLevelsFile[] = "maps.dat";

// Null or empty goes back to the default.
void NameLevelsFile(const char* path);
const char* LevelsFile();
// True when the user named the file rather than taking the default.
bool LevelsFileNamed();
