// The image manifest: which XPM file (and which cell of a strip) holds each
// of the 117 built-in images.
//
// One entry per line: INDICES SIZE FILE, where INDICES is one index or
// FIRST..LAST, SIZE is WIDTHxHEIGHT of one picture and FILE an XPM file in
// the manifest's folder holding the pictures of those indices side by side,
// left to right. '#' starts a comment.
#pragma once

#include <string>
#include <vector>

#include "assets/compiler/xpm_reader.h"

constexpr int kManifestImageCount = 117;

// The size the game requires of image `index`.
void RequiredImageSize(int index, int* width, int* height);

// Reads the manifest and every file it names; checks that each index 0..116
// is listed exactly once with its required size and that every file parses
// and matches its strip. On success *images holds the 117 pictures in index
// order. Every problem found is appended to *errors as "file:line: message".
bool CompileImageSources(const std::string& manifestPath, std::vector<Picture>* images,
                         std::vector<std::string>* errors);
