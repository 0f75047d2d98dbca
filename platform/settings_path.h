// Where the game keeps its settings file: "zentravok.cfg" in the working
// directory, as on the console, unless a desktop entry point places it
// elsewhere before the game runs.
#pragma once

constexpr const char kDefaultSettingsFile[] = "zentravok.cfg";

// Null or empty goes back to the default.
void NameSettingsFile(const char* path);
const char* SettingsFile();
