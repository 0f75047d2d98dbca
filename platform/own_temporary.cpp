#include "platform/own_temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {

constexpr char kMarker[] = ".zvsave-";
constexpr int kRandomDigits = 16;
// Each attempt draws a fresh random part, so a folder full of names made
// beforehand runs out of luck long before this.
constexpr int kAttempts = 64;

// 64 bits from the system's random source. Temporary names never touch a
// game, so this is not the game's generator; without the source the clock
// and a counter still make names that O_EXCL keeps apart.
uint64_t RandomBits() {
  uint64_t bits = 0;
  const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    const ssize_t got = read(fd, &bits, sizeof bits);
    close(fd);
    if (got == static_cast<ssize_t>(sizeof bits)) return bits;
  }
  static uint64_t counter = 0;
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (static_cast<uint64_t>(now.tv_sec) << 32) ^ static_cast<uint64_t>(now.tv_nsec) ^
         (++counter * 0x9E3779B97F4A7C15ull);
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The process number in NAME.zvsave-PID-RANDOM, or 0 when `entry` is not of
// that shape for `name`.
long OwnerOf(const std::string& entry, const std::string& name) {
  const std::string prefix = name + kMarker;
  if (entry.compare(0, prefix.size(), prefix) != 0) return 0;
  std::size_t at = prefix.size();
  long pid = 0;
  std::size_t digits = 0;
  for (; at < entry.size() && entry[at] >= '0' && entry[at] <= '9'; ++at, ++digits) {
    if (digits == 9 || (digits == 0 && entry[at] == '0')) return 0;
    pid = pid * 10 + (entry[at] - '0');
  }
  if (digits == 0 || at >= entry.size() || entry[at] != '-') return 0;
  ++at;
  if (entry.size() - at != static_cast<std::size_t>(kRandomDigits)) return 0;
  for (; at < entry.size(); ++at) {
    if (!IsHexDigit(entry[at])) return 0;
  }
  return pid;
}

bool ProcessRuns(long pid) {
  if (pid == static_cast<long>(getpid())) return true;  // this process's own save
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash == 0 ? 1 : slash);
}

std::string NameOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int CreateOwnTemporary(const std::string& target, mode_t mode, std::string* tempPath) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    char random[kRandomDigits + 1];
    std::snprintf(random, sizeof random, "%016llx", static_cast<unsigned long long>(RandomBits()));
    *tempPath = target + kMarker + std::to_string(getpid()) + "-" + random;
    const int fd =
        open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void RemoveStaleTemporaries(const std::string& target) {
  const int saved = errno;
  const std::string name = NameOf(target);
  DIR* dir = opendir(DirectoryOf(target).c_str());
  if (dir != nullptr) {
    while (const dirent* entry = readdir(dir)) {
      const long pid = OwnerOf(entry->d_name, name);
      if (pid <= 0 || ProcessRuns(pid)) continue;
      struct stat st;
      if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISREG(st.st_mode) && st.st_uid == geteuid()) unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
  }
  errno = saved;
}
