// The user's files (maps.dat, zentravok.cfg, what the tools write), read and
// written with care.
//
// Writing never destroys the previous file and never reports success when
// the new contents are not all there:
// - The new contents go to a temporary file beside the file, every write, the
//   flush and the close are checked, and the temporary is renamed over the
//   file. The file keeps its mode, and its owner and group where that is
//   allowed.
// - A symlink stays a link: the file written is the one it points to. A link
//   is followed only where the kernel's protection of shared folders would
//   follow it: in a sticky folder everyone may write (such as /tmp), only a
//   link of this user or of the folder's owner; any other is refused.
// - A write-protected file is refused, never replaced. A file that is not a
//   regular file (a directory, a FIFO, a device) is refused too.
// - Where a rename would lose something (the folder cannot be written, the
//   owner could not be kept, the file has other hard links), the file is
//   rewritten in place instead. Its old contents first go to a journal in the
//   user's state folder (save_journal.h), flushed; room for the new ones is
//   reserved; the new ones are written, flushed and read back, and only then
//   does the journal go. Any failure on the way writes the old ones back.
//   Where no journal can be written the save is refused. A save cut short
//   (kill -9, a crash) leaves the journal, and the next program to open or
//   save the file puts the old contents back, or keeps the new ones when they
//   are complete.
// - A file size limit fails the save as a full disk does, rather than ending
//   the program with SIGXFSZ.
// - Temporaries are named and created as own_temporary.h says; those left by
//   a save that was killed are removed by the next save of the same file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/save_journal.h"

// Why a save failed.
struct SaveError {
  int code = 0;        // errno: EROFS, EFBIG, ENOSPC, EACCES, ...
  std::string brief;   // a few words, for a small panel: "No space left on device"
  std::string detail;  // a whole sentence's worth, for stderr
};

// Returns false, with errno telling why (and `error` too, when given), when
// the file was not saved.
bool WriteFileSafely(const char* path, const void* data, std::size_t size,
                     SaveError* error = nullptr);

// Opens a regular file, or a link to one, for binary reading. Anything else
// (a FIFO would block the reader until someone writes to it, a directory or a
// device is no data file) gives null with errno set, as a file that cannot be
// opened does. A journal left for the file by a save cut short is settled
// first.
std::FILE* OpenRegularFile(const char* path);

// What settling journals has done since the last call (in order), for a
// program that shows it to the user; the sentences went to stderr already.
std::vector<JournalNotice> TakeJournalNotices();
