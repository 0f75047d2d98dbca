// Temporary files this system makes beside a file it saves, and only those:
// NAME.zvsave-PID-RANDOM (16 hexadecimal digits from the system's random
// source), created exclusively. A name somebody else made first, by chance or
// on purpose, is passed over for the next one, and clearing away what a
// killed save left behind removes nothing of that shape that is not ours.
#pragma once

#include <sys/types.h>

#include <string>

// Creates a new temporary for `target` (a path) in the target's folder and
// opens it for writing; its path goes to `tempPath`. -1 with errno set when
// no temporary can be made there.
int CreateOwnTemporary(const std::string& target, mode_t mode, std::string* tempPath);

// Removes the temporaries for `target` that saves by processes no longer
// running left behind: regular files of this user whose names have exactly
// the shape above. errno is kept.
void RemoveStaleTemporaries(const std::string& target);

// The folder part of a path ("." for a bare name) and the name part.
std::string DirectoryOf(const std::string& path);
std::string NameOf(const std::string& path);
