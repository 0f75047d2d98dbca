#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// The temporary file must sit in the target's directory, or the final rename
// would cross file systems and stop being atomic. O_EXCL keeps two writers
// (or a stale file from a crash) from sharing one temporary name.
int CreateTemporary(const std::string& path, std::string& tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = path + ".tmp" + std::to_string(getpid());
    if (attempt > 0) tempPath += "-" + std::to_string(attempt);
    int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Makes the rename itself durable. The new file is already in place when this
// runs, so a failure here does not turn the save into a failed one.
void SyncDirectoryOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool WriteFileSafely(const char* path, const void* data, std::size_t size) {
  if (path == nullptr || path[0] == '\0' || (data == nullptr && size > 0)) return false;
  const std::string target(path);
  std::string tempPath;
  int fd = CreateTemporary(target, tempPath);
  if (fd < 0) return false;

  bool ok = WriteAll(fd, static_cast<const unsigned char*>(data), size);
  // Without fsync a crash shortly after the rename can leave an empty file
  // where the old one was.
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && rename(tempPath.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(tempPath.c_str());
    return false;
  }
  SyncDirectoryOf(target);
  return true;
}
