/*
 * Writes, and later settles, the journal that guards a file rewritten in place. SaveJournal::Begin
 * builds one record (a header of 64-bit little-endian fields, the file's path, its old bytes and a
 * trailing digest of all of them), writes it under a temporary name in the user's state folder,
 * flushes it, links it to a name made from the file's device and inode, and keeps it open and
 * locked until End removes it. SettleJournal finds a journal by that same name, passes over it
 * while its lock is held, and checks it with ParseJournal. It then compares the file's current
 * digest with the recorded old and new ones to keep the file, restore it, or leave it alone. Each
 * result goes to stderr and comes back as a JournalNotice, and errno ends as it was on entry.
 */
#include "platform/save_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_bytes.h"
#include "platform/own_temporary.h"

namespace {

constexpr char kMagic[8] = {'Z', 'V', 'J', 'R', 'N', 'L', '0', '1'};
// Every header field is 8 bytes, least significant first, so the header is 8 + 7 × 8 = 64 bytes.
constexpr std::size_t kFieldBytes = 8;
// magic, device, inode, old size, old digest, new size, new digest, path length
constexpr std::size_t kHeaderBytes = sizeof kMagic + 7 * kFieldBytes;
// A journal holds one user file; the largest the programs write is a few
// hundred kilobytes. Anything far beyond is no journal of ours.
constexpr uint64_t kMaxJournalBytes = 64u << 20;
// A journal whose recorded path is longer than this is treated as damaged by ParseJournal.
constexpr uint64_t kMaxPathBytes = 4096;

// Device and inode name the file; the sizes and digests tell its old contents from its new ones
// when a journal is settled.
struct Identity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t oldSize = 0;
  uint64_t oldDigest = 0;
  uint64_t newSize = 0;
  uint64_t newDigest = 0;
};

// The byte order is fixed here, not taken from the host, so any build reads a journal the same
// way.
void PutField(std::vector<unsigned char>& out, uint64_t value) {
  for (std::size_t i = 0; i < kFieldBytes; ++i) {
    out.push_back(static_cast<unsigned char>(value >> (8 * i)));
  }
}

// Reads exactly kFieldBytes bytes; the caller must make sure they are in range.
uint64_t GetField(const unsigned char* in) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < kFieldBytes; ++i) value |= static_cast<uint64_t>(in[i]) << (8 * i);
  return value;
}

// Two 16-digit hex numbers plus ".journal" make 41 characters, well within the buffer; device
// 0x803, inode 0x1234 give "0000000000000803-0000000000001234.journal".
std::string JournalName(uint64_t device, uint64_t inode) {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%016llx.journal",
                static_cast<unsigned long long>(device), static_cast<unsigned long long>(inode));
  return name;
}

// Flushes the folder's entries so a new link or removal there survives a crash; failures are
// ignored.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The folder made if it is missing (its parents too), and checked to be this
// user's alone: a journal in a folder others can write could be swapped.
bool PrepareFolder(const std::string& folder, std::string* why) {
  // Starting at index 1 skips the leading slash, so the prefixes made are "/a", "/a/b", … and
  // finally the whole folder when find returns npos. Parts that already exist are accepted as they
  // are.
  for (std::string::size_type slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      *why = "cannot make " + part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0) {
    *why = folder + ": " + std::strerror(errno);
    return false;
  }
  // lstat is used, so a symlink in the folder's place fails the directory test. Any group or other
  // write bit (022) also refuses the folder.
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 022) != 0) {
    errno = EPERM;
    *why = folder + " is not a folder of this user's alone";
    return false;
  }
  return true;
}

// A journal as ParseJournal reads it back from disk.
struct Journal {
  Identity id;
  std::string path;
  std::vector<unsigned char> old;
};

// The smallest journal is 72 bytes: the 64-byte header plus the trailing digest. The trailing
// digest covers every byte before it.
bool ParseJournal(const std::vector<unsigned char>& bytes, Journal* journal) {
  if (bytes.size() < kHeaderBytes + kFieldBytes ||
      std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return false;
  }
  const std::size_t body = bytes.size() - kFieldBytes;
  if (GetField(bytes.data() + body) != ContentDigest(bytes.data(), body)) return false;
  const unsigned char* field = bytes.data() + sizeof kMagic;
  Identity& id = journal->id;
  id.device = GetField(field);
  id.inode = GetField(field + 8);
  id.oldSize = GetField(field + 16);
  id.oldDigest = GetField(field + 24);
  id.newSize = GetField(field + 32);
  id.newDigest = GetField(field + 40);
  const uint64_t pathBytes = GetField(field + 48);
  // The parts must add up exactly. A 20-byte path and 100 old bytes need a 184-byte body and a
  // 192-byte file.
  if (pathBytes > kMaxPathBytes || kHeaderBytes + pathBytes + id.oldSize != body) return false;
  const unsigned char* path = bytes.data() + kHeaderBytes;
  journal->path.assign(reinterpret_cast<const char*>(path), pathBytes);
  journal->old.assign(path + pathBytes, path + pathBytes + id.oldSize);
  // The old contents must also match their own recorded digest before they can be used for a
  // restore.
  return ContentDigest(journal->old.data(), journal->old.size()) == id.oldDigest;
}

// Prints the sentence at once and returns it, so a caller can also show it later.
JournalNotice Say(JournalOutcome outcome, const std::string& sentence) {
  std::fprintf(stderr, "%s\n", sentence.c_str());
  return {outcome, sentence};
}

}  // namespace

// Only absolute values count; a relative or unset XDG_STATE_HOME falls back to HOME.
std::string JournalFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/zentravok";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/zentravok";
  return std::string();
}

// FNV-1a with the 64-bit offset basis and prime: each byte is XORed in, then the value is
// multiplied.
uint64_t ContentDigest(const unsigned char* bytes, std::size_t size) {
  uint64_t digest = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < size; ++i) {
    digest ^= bytes[i];
    digest *= 0x100000001b3ull;
  }
  return digest;
}

// Closing without unlinking leaves the journal on disk and releases its lock, which is how
// SettleJournal recognises a save that was cut short.
SaveJournal::~SaveJournal() {
  if (fd >= 0) close(fd);
}

bool SaveJournal::Begin(int file, const std::string& filePath,
                        const std::vector<unsigned char>& old, const unsigned char* data,
                        std::size_t size, std::string* why) {
  const std::string folder = JournalFolder();
  if (folder.empty()) {
    errno = ENOENT;
    *why = "no journal can be kept: neither XDG_STATE_HOME nor HOME names a folder";
    return false;
  }
  if (!PrepareFolder(folder, why)) {
    *why = "no journal can be kept: " + *why;
    return false;
  }
  struct stat st;
  // fstat on the open descriptor names the journal after the file actually being rewritten, even
  // if the path has changed since it was opened.
  if (fstat(file, &st) != 0) {
    *why = filePath + ": " + std::strerror(errno);
    return false;
  }
  std::vector<unsigned char> bytes(kMagic, kMagic + sizeof kMagic);
  bytes.reserve(kHeaderBytes + filePath.size() + old.size() + kFieldBytes);
  PutField(bytes, static_cast<uint64_t>(st.st_dev));
  PutField(bytes, static_cast<uint64_t>(st.st_ino));
  PutField(bytes, old.size());
  PutField(bytes, ContentDigest(old.data(), old.size()));
  PutField(bytes, size);
  PutField(bytes, ContentDigest(data, size));
  PutField(bytes, filePath.size());
  bytes.insert(bytes.end(), filePath.begin(), filePath.end());
  bytes.insert(bytes.end(), old.begin(), old.end());
  PutField(bytes, ContentDigest(bytes.data(), bytes.size()));

  // Written whole under a name of its own, flushed, then given its real name
  // by a link, which (unlike a rename) never takes the place of a journal
  // another save still holds.
  const std::string journal = folder + "/" + JournalName(st.st_dev, st.st_ino);
  RemoveStaleTemporaries(journal);
  std::string temp;
  const int made = CreateOwnTemporary(journal, 0600, &temp);
  // The lock is taken before the journal gets its real name, so from the moment it appears a
  // settler's non-blocking lock fails and treats its save as running.
  bool ok = made >= 0 && flock(made, LOCK_EX) == 0 &&
            WriteAllAt(made, bytes.data(), bytes.size(), 0) && fsync(made) == 0;
  // link fails with EEXIST rather than replacing an existing journal. That case is reported as
  // EBUSY with its own message.
  if (ok && link(temp.c_str(), journal.c_str()) != 0) {
    ok = false;
    if (errno == EEXIST) {
      errno = EBUSY;
      *why = "the journal " + journal + " of another save of " + filePath +
             " is still there, its save running or its journal not yet settled";
    }
  }
  // errno is kept here because unlink and close below could overwrite it.
  const int error = errno;
  // The temporary name goes in both outcomes. On success the journal name is the only link left,
  // and the descriptor still holds its lock.
  if (made >= 0) unlink(temp.c_str());
  if (!ok) {
    if (made >= 0) close(made);
    if (why->empty())
      *why = "no journal could be written in " + folder + ": " + std::strerror(error);
    errno = error;
    return false;
  }
  // Makes both the new link and the removed temporary name durable before the in-place rewrite
  // begins.
  SyncFolder(folder);
  // The descriptor stays open only to keep the lock until End.
  fd = made;
  path = journal;
  return true;
}

void SaveJournal::End() {
  if (fd < 0) return;
  // Unlinking before closing means the journal never exists unlocked. Otherwise a settler could
  // take a finishing save for a cut-short one.
  unlink(path.c_str());
  close(fd);
  fd = -1;
}

JournalNotice SettleJournal(const char* filePath) {
  const std::string folder = JournalFolder();
  if (folder.empty() || filePath == nullptr) return JournalNotice();
  // Callers report errno for their own open, so every return puts it back.
  const int saved = errno;
  struct stat st;
  // stat follows symlinks, so the journal is looked up by the target's device and inode, the same
  // ones Begin recorded from the open file.
  if (stat(filePath, &st) != 0 || !S_ISREG(st.st_mode)) {
    errno = saved;
    return JournalNotice();
  }
  const std::string journalPath = folder + "/" + JournalName(st.st_dev, st.st_ino);
  const int journalFd = open(journalPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (journalFd < 0) {
    errno = saved;
    return JournalNotice();
  }
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) close(fd);
    }
  } journalCloser{journalFd}, fileCloser{-1};
  JournalNotice told;
  Journal journal;
  std::vector<unsigned char> bytes;
  struct stat jst;
  // A journal held by its saver belongs to a save still running; one that
  // was removed while this waited for it is settled already.
  if (flock(journalFd, LOCK_EX | LOCK_NB) != 0 || fstat(journalFd, &jst) != 0 ||
      jst.st_nlink == 0) {
  } else if (!ReadFromStart(journalFd, bytes, static_cast<std::size_t>(kMaxJournalBytes)) ||
             bytes.size() > kMaxJournalBytes || !ParseJournal(bytes, &journal) ||
             journal.id.device != static_cast<uint64_t>(st.st_dev) ||
             journal.id.inode != static_cast<uint64_t>(st.st_ino)) {
    // Reached when the journal cannot be read, fails its checks, or records another device or
    // inode than the file now has.
    told = Say(JournalOutcome::kLeftAlone,
               std::string(filePath) + ": the journal " + journalPath +
                   " of an earlier save is damaged; the file is left as it is");
  } else {
    const Identity& id = journal.id;
    // O_NONBLOCK keeps the open from hanging if the path has become a FIFO since the stat.
    const int fd = open(filePath, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    fileCloser.fd = fd;
    struct stat now;
    std::vector<unsigned char> current;
    // The identity is checked again on the open descriptor, because the path may have been
    // replaced between stat and open.
    if (fd < 0 || fstat(fd, &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino ||
        !ReadFromStart(fd, current, static_cast<std::size_t>(std::max(id.oldSize, id.newSize)))) {
      told = Say(JournalOutcome::kLeftAlone,
                 std::string(filePath) + ": a save was cut short, and the previous contents " +
                     "cannot be put back (" + std::strerror(errno) + "); they are kept in " +
                     journalPath);
      // Restored after strerror has already been used in the message.
      errno = saved;
      return told;
    }
    const uint64_t digest = ContentDigest(current.data(), current.size());
    const uint64_t smaller = std::min(id.oldSize, id.newSize);
    const uint64_t larger = std::max(id.oldSize, id.newSize);
    // Matching new contents are tested first, so when old and new are identical the file is
    // reported as kept new.
    if (current.size() == id.newSize && digest == id.newDigest) {
      told = Say(JournalOutcome::kKeptNew, std::string(filePath) +
                                               ": a save was cut short after the new contents " +
                                               "were complete; they are kept");
      unlink(journalPath.c_str());
    } else if (current.size() == id.oldSize && digest == id.oldDigest) {
      told = Say(JournalOutcome::kUnchanged,
                 std::string(filePath) + ": a save was cut short before the file changed; " +
                     "it is as it was");
      unlink(journalPath.c_str());
    } else if (current.size() < smaller || current.size() > larger) {
      // No rewrite between these sizes made this: the file was replaced since.
      told =
          Say(JournalOutcome::kLeftAlone,
              std::string(filePath) + ": a journal of an earlier save does not match " +
                  "the file, which is left as it is; the earlier contents are in " + journalPath);
    } else {
      std::vector<unsigned char> check;
      // Writes the old bytes from offset 0, cuts the file to their length, flushes, and reads them
      // back. The journal is removed only when all of these succeed.
      const bool restored =
          WriteAllAt(fd, journal.old.data(), journal.old.size(), 0) &&
          ftruncate(fd, static_cast<off_t>(journal.old.size())) == 0 && fsync(fd) == 0 &&
          ReadFromStart(fd, check, static_cast<std::size_t>(id.oldSize)) && check == journal.old;
      if (restored) {
        told = Say(JournalOutcome::kRestored, std::string(filePath) +
                                                  ": a save was cut short; the previous contents " +
                                                  "are restored");
        unlink(journalPath.c_str());
      } else {
        // The journal stays, so a later open or save can try again.
        told = Say(JournalOutcome::kLeftAlone,
                   std::string(filePath) + ": a save was cut short, and putting the " +
                       "previous contents back failed (" + std::strerror(errno) +
                       "); they are kept in " + journalPath);
      }
    }
  }
  errno = saved;
  return told;
}
