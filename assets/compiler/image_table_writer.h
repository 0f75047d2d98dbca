// Turns the compiled pictures into the C++ source of the constant image
// table (kImageTable of platform/image.h).
#pragma once

#include <string>
#include <vector>

#include "assets/compiler/xpm_reader.h"

// Each image becomes one constant object whose pixel array directly follows
// its Image record; the table points at the records.
std::string ImageTableSource(const std::vector<Picture>& images, const std::string& origin);
