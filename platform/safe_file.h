// The user's files (maps.dat, zentravok.cfg, what the tools write), read and
// written with care.
//
// Writing never destroys the previous file and never reports success when
// the new contents are not all there:
// - The new contents go to a temporary file beside the file, every write, the
//   flush and the close are checked, and the temporary is renamed over the
//   file. A symlink stays a link: the file written is the one it points to.
//   The file keeps its mode, and its owner and group where that is allowed.
// - A write-protected file is refused, never replaced. A file that is not a
//   regular file (a directory, a FIFO, a device) is refused too.
// - Where a rename would lose something (the folder cannot be written, the
//   owner could not be kept, the file has other hard links), the file is
//   rewritten in place instead: the old contents are held in memory, room for
//   the new ones is reserved before the first old byte is overwritten, the new
//   ones are read back to check them, and on any failure the old ones are put
//   back.
// - Temporaries left behind by an earlier run that was killed while saving
//   (NAME.tmpPID of a process that no longer runs) are removed.
#pragma once

#include <cstddef>
#include <cstdio>

// Returns false, with errno telling why, when the file was not saved.
bool WriteFileSafely(const char* path, const void* data, std::size_t size);

// Opens a regular file, or a link to one, for binary reading. Anything else
// (a FIFO would block the reader until someone writes to it, a directory or a
// device is no data file) gives null with errno set, as a file that cannot be
// opened does.
std::FILE* OpenRegularFile(const char* path);
