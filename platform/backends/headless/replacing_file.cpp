/*
 * Writes a file under a temporary name and puts it in place only at the end. Open makes a unique
 * temporary file beside the target, Commit flushes, closes and renames it over the target, and
 * Abandon or the destructor removes it. Each Open first abandons whatever the object held.
 */
#include "platform/backends/headless/replacing_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace headless {

bool CReplacingFile::Open(const std::string& path) {
  Abandon();
  std::vector<char> name(path.begin(), path.end());
  const char suffix[] = ".tmp-XXXXXX";
  // Because sizeof counts the terminator, the name ends in the NUL that mkstemp needs.
  name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the terminator
  const int fd = mkstemp(name.data());
  if (fd < 0) return false;
  // mkstemp makes the file private; an output file gets the usual mode.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  file = fdopen(fd, "wb");
  if (file == nullptr) {
    const int saved = errno;
    close(fd);
    unlink(name.data());
    errno = saved;
    return false;
  }
  finalPath = path;
  tempPath = name.data();
  return true;
}

bool CReplacingFile::Commit() {
  if (file == nullptr) return false;
  bool good = std::fflush(file) == 0 && !std::ferror(file);
  // fclose runs even when the flush failed, so the stream is always released.
  good = std::fclose(file) == 0 && good;
  file = nullptr;
  if (good && std::rename(tempPath.c_str(), finalPath.c_str()) == 0) {
    tempPath.clear();
    return true;
  }
  const int saved = errno;
  unlink(tempPath.c_str());
  tempPath.clear();
  errno = saved;
  return false;
}

void CReplacingFile::Abandon() {
  if (file != nullptr) {
    std::fclose(file);
    file = nullptr;
  }
  if (!tempPath.empty()) {
    unlink(tempPath.c_str());
    tempPath.clear();
  }
}

}  // namespace headless
