// The commands of zv-levels. Each returns the exit status: 0 done, 1 failed
// (or, for check, problems found). Messages go to `out` and `err`.
#pragma once

#include <ostream>
#include <string>

int PackLevels(const std::string& dir, const std::string& mapsFile, std::ostream& err);
int UnpackLevels(const std::string& mapsFile, const std::string& dir, std::ostream& err);
int CheckLevels(const std::string& mapsFile, std::ostream& out, std::ostream& err);
// One line per creature kind a map can name: its id, its faction (A..D, or -
// for none) and its name, in id order; scripts read it.
int ListKinds(std::ostream& out);
