// The journal of a file rewritten in place: its old contents, kept in the
// user's own state folder while the new ones are written over them, so that a
// save cut short (a crash, kill -9, a power cut) never leaves a file that is
// part old and part new.
//
// The folder is $XDG_STATE_HOME/zentravok, or ~/.local/state/zentravok when
// XDG_STATE_HOME is not set; it must belong to this user and be closed to
// everyone else. A journal is named after the file's device and inode, holds
// the file's path, the old and new sizes and digests and the old contents,
// and ends with a digest of all that. While its save runs the saver holds a
// lock on it; a journal nobody holds belongs to a save that was cut short.
//
// Whichever program opens the file next settles it: contents that are the
// complete new ones are kept, anything else gets the old ones back; then the
// journal goes.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The folder journals live in; empty when there is none to use (neither
// variable set, or a relative XDG_STATE_HOME, which the XDG rules ignore).
std::string JournalFolder();

// The FNV-1a digest that identifies old and new contents in a journal.
uint64_t ContentDigest(const unsigned char* bytes, std::size_t size);

class SaveJournal {
 public:
  SaveJournal() = default;
  // A journal not ended stays on disk: its save did not finish.
  ~SaveJournal();
  SaveJournal(const SaveJournal&) = delete;
  SaveJournal& operator=(const SaveJournal&) = delete;

  // Writes and flushes the journal of the file open as `fd` (at `path`)
  // before it is rewritten from `old` to `data`. False, with errno and
  // `why` telling why, when no journal could be written; nothing is on disk
  // then.
  bool Begin(int fd, const std::string& path, const std::vector<unsigned char>& old,
             const unsigned char* data, std::size_t size, std::string* why);
  // The file holds what it should (new or old, read back): the journal goes.
  void End();

 private:
  int fd = -1;
  std::string path;
};

enum class JournalOutcome {
  kNone,       // no journal for the file, or its save is still running
  kKeptNew,    // the new contents were complete and stay
  kUnchanged,  // the save had not changed the file yet
  kRestored,   // the old contents are back
  kLeftAlone,  // the journal is damaged, does not match, or could not be applied: it stays
};

struct JournalNotice {
  JournalOutcome outcome = JournalOutcome::kNone;
  std::string sentence;  // what was done, naming the file (also printed on stderr)
};

// Settles a journal left for the file at `path` by a save that was cut short.
JournalNotice SettleJournal(const char* path);
