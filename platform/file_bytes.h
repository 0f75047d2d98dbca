// Whole reads and writes at a file offset, for the saving code: every short
// write is carried on, EINTR is retried, and a write that makes no progress is
// a failure (EIO), never taken for success.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <vector>

bool WriteAllAt(int fd, const unsigned char* bytes, std::size_t size, off_t offset);

// Reads from offset 0 to the end of the file, stopping once more than
// `limit` bytes are held (a file that grew while it was read).
bool ReadFromStart(int fd, std::vector<unsigned char>& bytes, std::size_t limit);
