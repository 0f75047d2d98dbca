// A journal folder of the test's own: XDG_STATE_HOME points into a fresh
// folder while the object lives, so saves in place neither use nor leave
// anything in the real ~/.local/state.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class JournalHome {
 public:
  JournalHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-state-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    const char* old = getenv("XDG_STATE_HOME");
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    // Others may pass through, so a test's child running as another user
    // reaches its own folder below.
    chmod(path_.c_str(), 0755);
    setenv("XDG_STATE_HOME", path_.c_str(), 1);
  }
  ~JournalHome() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    if (hadOld_) {
      setenv("XDG_STATE_HOME", old_.c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
  }
  JournalHome(const JournalHome&) = delete;
  JournalHome& operator=(const JournalHome&) = delete;

  // The folder the journals go to.
  std::string Folder() const { return path_ + "/zentravok"; }
  // Made beforehand and handed to `uid`, for a save run as that user.
  void MakeFolderFor(uid_t uid, gid_t gid) const {
    mkdir(Folder().c_str(), 0700);
    if (chown(Folder().c_str(), uid, gid) != 0) return;
  }
  // Journals, and anything else in their folder when `everything`.
  size_t JournalCount(bool everything = false) const {
    size_t count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
      count += everything || entry.path().extension() == ".journal" ? 1 : 0;
    }
    return count;
  }

 private:
  std::string path_;
  bool hadOld_ = false;
  std::string old_;
};
