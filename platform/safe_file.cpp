#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Links deeper than this are taken for a loop, as the kernel does.
constexpr int kMaxLinkHops = 40;

// Keeps errno across clean-up calls that may change it.
class KeepErrno {
 public:
  KeepErrno() : saved(errno) {}
  ~KeepErrno() { errno = saved; }
  KeepErrno(const KeepErrno&) = delete;
  KeepErrno& operator=(const KeepErrno&) = delete;

 private:
  int saved;
};

std::string DirectoryOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash == 0 ? 1 : slash);
}

std::string NameOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path ends at once every symlink on the way is followed; a
// dangling link gives the path it points to, where the file will be made.
bool FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISLNK(st.st_mode)) return true;
    char buffer[PATH_MAX];
    const ssize_t length = readlink(target.c_str(), buffer, sizeof buffer);
    if (length < 0) return false;
    if (static_cast<size_t>(length) == sizeof buffer) {
      errno = ENAMETOOLONG;
      return false;
    }
    const std::string link(buffer, static_cast<size_t>(length));
    if (link.empty()) {
      errno = ENOENT;
      return false;
    }
    // A relative link is relative to the folder the link is in.
    const std::string::size_type slash = target.find_last_of('/');
    target =
        link[0] == '/' || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
  }
  errno = ELOOP;
  return false;
}

// Root may write any file, so the mode bits decide for it what "write
// protected" means, as they do for a careful editor.
bool WriteProtected(const std::string& path, const struct stat& st) {
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
         faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

bool ProcessRuns(long pid) {
  if (pid == static_cast<long>(getpid())) return false;  // this process is not inside a save
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// NAME.tmpPID or NAME.tmpPID-N, as CreateTemporary names them; the process
// number, or 0 when the name is not one of ours.
long TemporaryOwner(const std::string& entry, const std::string& prefix) {
  if (entry.compare(0, prefix.size(), prefix) != 0) return 0;
  size_t at = prefix.size();
  long pid = 0;
  size_t digits = 0;
  for (; at < entry.size() && entry[at] >= '0' && entry[at] <= '9'; ++at, ++digits) {
    if (digits == 9) return 0;
    pid = pid * 10 + (entry[at] - '0');
  }
  if (digits == 0) return 0;
  if (at < entry.size()) {
    if (entry[at] != '-' || at + 1 == entry.size()) return 0;
    for (++at; at < entry.size(); ++at) {
      if (entry[at] < '0' || entry[at] > '9') return 0;
    }
  }
  return pid;
}

// A save killed half-way (power cut, a signal, a file size limit) leaves its
// temporary behind; the next save of the same file clears it away.
void RemoveStaleTemporaries(const std::string& target) {
  KeepErrno keep;
  const std::string dirPath = DirectoryOf(target);
  const std::string prefix = NameOf(target) + ".tmp";
  DIR* dir = opendir(dirPath.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const long pid = TemporaryOwner(entry->d_name, prefix);
    if (pid <= 0 || ProcessRuns(pid)) continue;
    struct stat st;
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode)) unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

// The temporary file must sit in the target's folder, or the final rename
// would cross file systems and stop being atomic. O_EXCL keeps two writers
// from sharing one temporary name.
int CreateTemporary(const std::string& target, std::string& tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = target + ".tmp" + std::to_string(getpid());
    if (attempt > 0) tempPath += "-" + std::to_string(attempt);
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAt(int fd, const unsigned char* bytes, std::size_t size, off_t offset) {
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

// Reads from offset 0 to the end of the file (at most `limit` bytes).
bool ReadFromStart(int fd, std::vector<unsigned char>& bytes, std::size_t limit) {
  bytes.clear();
  unsigned char buffer[65536];
  for (;;) {
    const ssize_t got = pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return true;
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (bytes.size() > limit) return true;
  }
}

// memcmp must not be given the null pointer of an empty buffer, even for no bytes.
bool SameBytes(const std::vector<unsigned char>& bytes, const unsigned char* data,
               std::size_t size) {
  return bytes.size() == size && (size == 0 || std::memcmp(bytes.data(), data, size) == 0);
}

// Makes the rename itself durable. The new file is already in place when this
// runs, so a failure here does not turn the save into a failed one.
void SyncDirectoryOf(const std::string& path) {
  const int fd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

enum class Outcome { kSaved, kFailed, kCannotReplace };

// The usual save: a complete new file renamed over the old one. kCannotReplace
// when a rename would not keep what the file is (no temporary can be made in
// its folder, or its owner cannot be given to the new file); nothing has
// changed then.
Outcome ReplaceByRename(const std::string& target, const struct stat* old,
                        const unsigned char* data, std::size_t size) {
  std::string tempPath;
  const int fd = CreateTemporary(target, tempPath);
  if (fd < 0) {
    return errno == EACCES || errno == EPERM || errno == EROFS ? Outcome::kCannotReplace
                                                               : Outcome::kFailed;
  }
  Outcome refused = Outcome::kFailed;
  bool ok = true;
  if (old != nullptr) {
    struct stat made;
    ok = fstat(fd, &made) == 0;
    if (ok && (made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
        fchown(fd, old->st_uid, old->st_gid) != 0) {
      ok = false;
      refused = Outcome::kCannotReplace;
    }
    // After the owner: changing it may clear set-id bits.
    ok = ok && fchmod(fd, old->st_mode & 07777) == 0;
  }
  ok = ok && WriteAt(fd, data, size, 0);
  // Without fsync a crash shortly after the rename can leave an empty file
  // where the old one was.
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && rename(tempPath.c_str(), target.c_str()) == 0;
  if (!ok) {
    KeepErrno keep;
    unlink(tempPath.c_str());
    return refused;
  }
  SyncDirectoryOf(target);
  return Outcome::kSaved;
}

// The save for a file that must stay the same file. The old contents stay in
// memory until the new ones are written, flushed and read back whole; any
// failure on the way writes them back. Room for the new contents is reserved
// first, so a full disk or a file size limit stops the save before a byte of
// the old contents is touched.
bool RewriteInPlace(const std::string& target, const unsigned char* data, std::size_t size) {
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  std::vector<unsigned char> old;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      !ReadFromStart(fd, old, static_cast<std::size_t>(st.st_size))) {
    KeepErrno keep;
    close(fd);
    return false;
  }
  if (SameBytes(old, data, size)) return close(fd) == 0;

  if (size > old.size()) {
    const int error = posix_fallocate(fd, 0, static_cast<off_t>(size));
    if (error != 0) {
      // A partly done reservation may have grown the file: back to its size.
      const bool shrunk = ftruncate(fd, static_cast<off_t>(old.size())) == 0;
      (void)shrunk;
      close(fd);
      errno = error;
      return false;
    }
  }
  std::vector<unsigned char> check;
  bool ok = WriteAt(fd, data, size, 0) &&
            (size >= old.size() || ftruncate(fd, static_cast<off_t>(size)) == 0) &&
            fsync(fd) == 0 && ReadFromStart(fd, check, size);
  if (ok && !SameBytes(check, data, size)) {
    errno = EIO;
    ok = false;
  }
  if (!ok) {
    KeepErrno keep;
    if (WriteAt(fd, old.data(), old.size(), 0) &&
        ftruncate(fd, static_cast<off_t>(old.size())) == 0) {
      fsync(fd);
    }
    close(fd);
    return false;
  }
  return close(fd) == 0;
}

}  // namespace

bool WriteFileSafely(const char* path, const void* data, std::size_t size) {
  if (path == nullptr || path[0] == '\0' || (data == nullptr && size > 0)) {
    errno = EINVAL;
    return false;
  }
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  std::string target;
  if (!FollowLinks(path, target)) return false;
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists) {
    if (!S_ISREG(st.st_mode)) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return false;
    }
    if (WriteProtected(target, st)) {
      errno = EACCES;
      return false;
    }
  }
  RemoveStaleTemporaries(target);
  // A rename would part the file from its other names.
  if (exists && st.st_nlink > 1) return RewriteInPlace(target, bytes, size);
  const Outcome outcome = ReplaceByRename(target, exists ? &st : nullptr, bytes, size);
  if (outcome != Outcome::kCannotReplace) return outcome == Outcome::kSaved;
  if (!exists) return false;
  return RewriteInPlace(target, bytes, size);
}

std::FILE* OpenRegularFile(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st = {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    close(fd);
    errno = error;
    return nullptr;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    KeepErrno keep;
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    KeepErrno keep;
    close(fd);
  }
  return file;
}
