#include "platform/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_bytes.h"
#include "platform/own_temporary.h"
#include "platform/save_journal.h"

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

// A write past the file size limit (ulimit -f) fails with EFBIG while a save
// runs, as a full disk fails it, instead of ending the program and taking the
// unsaved edits with it.
class IgnoreFileSizeSignal {
 public:
  IgnoreFileSizeSignal() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    active = sigaction(SIGXFSZ, &ignore, &previous) == 0;
  }
  ~IgnoreFileSizeSignal() {
    if (active) sigaction(SIGXFSZ, &previous, nullptr);
  }
  IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
  IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

 private:
  struct sigaction previous = {};
  bool active = false;
};

std::vector<JournalNotice>& Notices() {
  static std::vector<JournalNotice>* notices = new std::vector<JournalNotice>();
  return *notices;
}

void Settle(const std::string& path) {
  JournalNotice notice = SettleJournal(path.c_str());
  if (notice.outcome != JournalOutcome::kNone) Notices().push_back(std::move(notice));
}

// Fills `error` from errno, for a failure the cause's own words describe.
bool Failed(SaveError* error, const std::string& path) {
  const int code = errno;
  if (error != nullptr) {
    error->code = code;
    error->brief = std::strerror(code);
    error->detail = "cannot save " + path + ": " + error->brief;
  }
  errno = code;
  return false;
}

bool FailedBecause(SaveError* error, int code, const std::string& brief,
                   const std::string& detail) {
  if (error != nullptr) {
    error->code = code;
    error->brief = brief;
    error->detail = detail;
  }
  errno = code;
  return false;
}

// The kernel's rule for links in shared folders (fs.protected_symlinks): in a
// folder that is sticky and everyone may write, a link is followed only when
// it belongs to the one following it or to the folder's owner. Another user
// could otherwise plant a link there that sends the save into any file the
// saver may write. The rule holds here whatever the machine's setting.
bool MayFollow(const std::string& link, const struct stat& linkStat) {
  struct stat folder;
  if (stat(DirectoryOf(link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !shared || linkStat.st_uid == geteuid() || linkStat.st_uid == folder.st_uid;
}

// The file a path ends at once every symlink on the way is followed; a
// dangling link gives the path it points to, where the file will be made.
bool FollowLinks(const std::string& path, std::string& target, SaveError* error) {
  target = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0) {
      return errno == ENOENT || Failed(error, target);
    }
    if (!S_ISLNK(st.st_mode)) return true;
    if (!MayFollow(target, st)) {
      return FailedBecause(error, EACCES, "link of another user not followed",
                           "cannot save " + path + ": " + target +
                               " is a link of another user in a folder everyone shares; "
                               "it is not followed");
    }
    char buffer[PATH_MAX];
    const ssize_t length = readlink(target.c_str(), buffer, sizeof buffer);
    if (length < 0) return Failed(error, target);
    if (static_cast<size_t>(length) == sizeof buffer) {
      errno = ENAMETOOLONG;
      return Failed(error, target);
    }
    const std::string link(buffer, static_cast<size_t>(length));
    if (link.empty()) {
      errno = ENOENT;
      return Failed(error, target);
    }
    // A relative link is relative to the folder the link is in.
    const std::string::size_type slash = target.find_last_of('/');
    target =
        link[0] == '/' || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
  }
  errno = ELOOP;
  return Failed(error, path);
}

// Root may write any file, so the mode bits decide for it what "write
// protected" means, as they do for a careful editor. Otherwise the system
// says, and its reason stands (a read-only file system is not a permission).
bool WriteProtected(const std::string& path, const struct stat& st) {
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    errno = EACCES;
    return true;
  }
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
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
  const int fd = CreateOwnTemporary(target, 0666, &tempPath);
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
  ok = ok && WriteAllAt(fd, data, size, 0);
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

// The save for a file that must stay the same file. The old contents go to a
// journal first, flushed, so that nothing that happens from then on (a
// crash, kill -9) can leave the file neither old nor new for good. Room for
// the new contents is reserved before the first old byte is touched, so a
// full disk or a file size limit usually stops the save there; the new
// contents are flushed and read back whole before the journal goes, and any
// failure on the way writes the old ones back.
bool RewriteInPlace(const std::string& target, const unsigned char* data, std::size_t size,
                    SaveError* error) {
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) return Failed(error, target);
  struct stat st;
  std::vector<unsigned char> old;
  bool readable = fstat(fd, &st) == 0;
  if (readable && !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    readable = false;
  }
  if (!readable || !ReadFromStart(fd, old, static_cast<std::size_t>(st.st_size))) {
    KeepErrno keep;
    close(fd);
    return Failed(error, target);
  }
  if (SameBytes(old, data, size)) {
    if (close(fd) == 0) return true;
    return Failed(error, target);
  }

  SaveJournal journal;
  std::string why;
  if (!journal.Begin(fd, target, old, data, size, &why)) {
    KeepErrno keep;
    close(fd);
    return FailedBecause(error, errno, "no journal for the old contents",
                         "cannot save " + target +
                             " in place (the file must stay where it "
                             "is): " +
                             why + "; nothing was changed");
  }
  if (size > old.size()) {
    const int failure = posix_fallocate(fd, 0, static_cast<off_t>(size));
    if (failure != 0) {
      // A partly done reservation may have grown the file: back to its size.
      const bool shrunk = ftruncate(fd, static_cast<off_t>(old.size())) == 0 && fsync(fd) == 0;
      if (shrunk) journal.End();
      close(fd);
      errno = failure;
      return Failed(error, target);
    }
  }
  std::vector<unsigned char> check;
  bool ok = WriteAllAt(fd, data, size, 0) &&
            (size >= old.size() || ftruncate(fd, static_cast<off_t>(size)) == 0) &&
            fsync(fd) == 0 && ReadFromStart(fd, check, size);
  if (ok && !SameBytes(check, data, size)) {
    errno = EIO;
    ok = false;
  }
  if (!ok) {
    KeepErrno keep;
    // Put back and checked, the journal has done its work; otherwise it
    // stays for the next program that opens the file.
    if (WriteAllAt(fd, old.data(), old.size(), 0) &&
        ftruncate(fd, static_cast<off_t>(old.size())) == 0 && fsync(fd) == 0 &&
        ReadFromStart(fd, check, old.size()) && check == old) {
      journal.End();
    }
    close(fd);
    return Failed(error, target);
  }
  journal.End();
  if (close(fd) == 0) return true;
  return Failed(error, target);
}

bool WriteSafely(const char* path, const unsigned char* bytes, std::size_t size, SaveError* error) {
  std::string target;
  if (!FollowLinks(path, target, error)) return false;
  Settle(target);
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return Failed(error, target);
  if (exists) {
    if (!S_ISREG(st.st_mode)) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return Failed(error, target);
    }
    if (WriteProtected(target, st)) return Failed(error, target);
  }
  RemoveStaleTemporaries(target);
  // A rename would part the file from its other names.
  if (exists && st.st_nlink > 1) return RewriteInPlace(target, bytes, size, error);
  const Outcome outcome = ReplaceByRename(target, exists ? &st : nullptr, bytes, size);
  if (outcome == Outcome::kSaved) return true;
  if (outcome == Outcome::kFailed || !exists) return Failed(error, target);
  return RewriteInPlace(target, bytes, size, error);
}

}  // namespace

bool WriteFileSafely(const char* path, const void* data, std::size_t size, SaveError* error) {
  if (path == nullptr || path[0] == '\0' || (data == nullptr && size > 0)) {
    errno = EINVAL;
    return Failed(error, path == nullptr ? std::string() : std::string(path));
  }
  IgnoreFileSizeSignal noSignal;
  return WriteSafely(path, static_cast<const unsigned char*>(data), size, error);
}

std::FILE* OpenRegularFile(const char* path) {
  // Only a regular file can have a journal; a FIFO is never waited on here.
  if (path != nullptr) Settle(path);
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

std::vector<JournalNotice> TakeJournalNotices() {
  std::vector<JournalNotice> taken;
  taken.swap(Notices());
  return taken;
}
