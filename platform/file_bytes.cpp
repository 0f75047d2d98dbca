/*
 * Reads and writes through pread and pwrite at explicit offsets, so the descriptor's own file
 * position is never moved.
 */
#include "platform/file_bytes.h"

#include <unistd.h>

#include <cerrno>

bool WriteAllAt(int fd, const unsigned char* bytes, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t written = pwrite(fd, bytes, size, offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
  }
  return true;
}

bool ReadFromStart(int fd, std::vector<unsigned char>& bytes, std::size_t limit) {
  bytes.clear();
  unsigned char buffer[65536];
  for (;;) {
    // Each read starts at the number of bytes already held, so the offset always follows the
    // vector's size.
    const ssize_t got = pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return true;
    bytes.insert(bytes.end(), buffer, buffer + got);
    // The check comes after the insert, so up to one 64 KiB buffer more than the limit may be
    // returned.
    if (bytes.size() > limit) return true;
  }
}
