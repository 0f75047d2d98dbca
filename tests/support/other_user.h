// Work that must meet the permission bits as an ordinary user does. Root
// reads and writes any file whatever its mode, so when the tests run as root
// the work runs in a child process as the user `nobody`; another user runs it
// in a child process as itself.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

// The user root's work runs as.
inline bool FindOtherUser(uid_t* uid, gid_t* gid) {
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) return false;
  *uid = nobody->pw_uid;
  *gid = nobody->pw_gid;
  return true;
}

// kCannotRun: there is no other user to be, or the child could not become it.
enum class ChildResult { kTrue, kFalse, kCrashed, kCannotRun };

// Runs `work` in a child process: as `nobody` when this runs as root, and
// with a file size limit (a write past it fails, as on a full disk) when one
// is given.
inline ChildResult InChild(const std::function<bool()>& work, rlim_t fileSizeLimit = 0) {
  uid_t uid = 0;
  gid_t gid = 0;
  if (geteuid() == 0 && !FindOtherUser(&uid, &gid)) return ChildResult::kCannotRun;
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) {
      _exit(3);
    }
    if (fileSizeLimit != 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit = {fileSizeLimit, fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    }
    _exit(work() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return ChildResult::kCannotRun;
  if (!WIFEXITED(status)) return ChildResult::kCrashed;
  if (WEXITSTATUS(status) == 3) return ChildResult::kCannotRun;
  return WEXITSTATUS(status) == 0 ? ChildResult::kTrue : ChildResult::kFalse;
}

// Hands a file to the user InChild runs as.
inline void GiveToChildUser(const std::string& path) {
  uid_t uid = 0;
  gid_t gid = 0;
  if (geteuid() == 0 && FindOtherUser(&uid, &gid)) {
    ASSERT_EQ(0, chown(path.c_str(), uid, gid));
  }
}
