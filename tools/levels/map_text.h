// The text form of one map, as kept in levels/*.map (described in
// levels/README.md). Every map of a maps.dat, however odd, has a text form
// that packs back to the same bytes.
#pragma once

#include <string>

#include "game/world/levels_file.h"

constexpr int kDefaultInvisibleWall = 5;  // the value of a '*' cell without a `tile` line

// `title` becomes a comment line at the top; may be empty.
std::string FormatMapText(const MapRecord& map, const std::string& title);

// Parses `text`. On failure returns false with `error` as "NAME:LINE: what is
// wrong" (NAME is `fileName`); `map` is then unspecified.
bool ParseMapText(const std::string& text, const std::string& fileName, MapRecord& map,
                  std::string& error);
