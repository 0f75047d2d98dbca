// The text form of one map, as kept in levels/*.map (described in
// levels/README.md). Every map of a maps.dat, however odd, has a text form
// that packs back to the same bytes.
#pragma once

#include <cstddef>
#include <string>

#include "game/world/levels_file.h"

constexpr int kDefaultInvisibleWall = 5;  // the value of a '*' cell without a `tile` line

// Text as a message may quote it: anything but printable ASCII as \xNN (a
// binary file must not put its raw bytes on the terminal), and no more than
// about `limit` characters of it, with "..." where it is cut.
constexpr std::size_t kShownCharacters = 200;
std::string ShownText(const std::string& text, std::size_t limit = kShownCharacters);
// A path in a message: shown as ShownText shows text, but never cut short of
// the longest path the system takes.
inline std::string ShownPath(const std::string& path) {
  return ShownText(path, 4 * 4096);
}

// `title` becomes a comment line at the top; may be empty.
std::string FormatMapText(const MapRecord& map, const std::string& title);

// Parses `text`. On failure returns false with `error` as "NAME:LINE: what is
// wrong" (NAME is `fileName`); `map` is then unspecified.
bool ParseMapText(const std::string& text, const std::string& fileName, MapRecord& map,
                  std::string& error);
