/*
 * Creates a new recovery file beside the levels file, trying numbered names until one is free,
 * then writes the bytes in full, syncs them and closes the file, removing it if any step fails.
 */
#include "platform/backends/sdl/recovery_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace desktop {
namespace {

// Names tried: FILE.recovered, then FILE.recovered-2 up to FILE.recovered-99.
constexpr int kMostNames = 99;

bool WriteAll(int fd, const uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    // A write interrupted by a signal is retried, and a short write loops on the bytes that
    // remain.
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = EIO;  // so a write that made no progress is not taken for success
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::string WriteRecoveryFile(const std::string& levelsFile, const std::vector<uint8_t>& bytes,
                              std::string* error) {
  for (int n = 1; n <= kMostNames; ++n) {
    std::string name = levelsFile + ".recovered";
    if (n > 1) name += "-" + std::to_string(n);
    // O_EXCL: an earlier recovery, or anything else of that name, stays.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      *error = name + ": " + std::strerror(errno);
      return std::string();
    }
    int failure = 0;
    // fsync makes the bytes reach storage before the name is reported; the first errno is kept, so
    // a close failure is reported only when nothing failed earlier.
    if (!WriteAll(fd, bytes.data(), bytes.size()) || fsync(fd) != 0) failure = errno;
    if (close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
      *error = name + ": " + std::strerror(failure);
      // A partly written file is removed, so no incomplete recovery is left under that name.
      unlink(name.c_str());
      return std::string();
    }
    return name;
  }
  *error = levelsFile + ".recovered: " + std::to_string(kMostNames) + " such files exist already";
  return std::string();
}

}  // namespace desktop
