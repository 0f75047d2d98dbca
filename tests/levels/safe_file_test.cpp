#include "platform/safe_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "levels/journal_home.h"
#include "levels/temp_dir.h"
#include "support/other_user.h"

namespace {

TEST(WriteFileSafely, ReplacesTheFileWholeAndLeavesNoTemporary) {
  TempDir dir;
  const std::string target = dir.Path("zentravok.cfg");
  WriteFileBytes(target, std::vector<uint8_t>(5000, 0xAA));
  const std::vector<uint8_t> data = {1, 2, 3};
  ASSERT_TRUE(WriteFileSafely(target.c_str(), data.data(), data.size()));
  EXPECT_EQ(ReadFileBytes(target), data);
  ASSERT_TRUE(WriteFileSafely(target.c_str(), nullptr, 0));
  EXPECT_TRUE(ReadFileBytes(target).empty());
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"zentravok.cfg"});
}

TEST(WriteFileSafely, AFailedSaveKeepsWhatWasThere) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("busy"));
  WriteFileBytes(dir.Path("busy/inside"), {7});
  const uint8_t data[] = {1};
  EXPECT_FALSE(WriteFileSafely(dir.Path("busy").c_str(), data, 1));
  EXPECT_FALSE(WriteFileSafely(dir.Path("missing/file").c_str(), data, 1));
  EXPECT_FALSE(WriteFileSafely("", data, 1));
  EXPECT_EQ(ReadFileBytes(dir.Path("busy/inside")), std::vector<uint8_t>{7});
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"busy"});
}

// --- Links, permissions, owners, and folders that cannot be written.

struct stat Stat(const std::string& path) {
  struct stat st = {};
  EXPECT_EQ(0, stat(path.c_str(), &st)) << path;
  return st;
}

mode_t ModeOf(const std::string& path) {
  return Stat(path).st_mode & 07777;
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes, SaveError* error = nullptr) {
  return WriteFileSafely(path.c_str(), bytes.data(), bytes.size(), error);
}

TEST(WriteFileSafely, ALinkStaysALinkAndTheFileItPointsToIsSaved) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
    std::string file;                                        // where the contents end up
  };
  const Case cases[] = {
      {"beside", {{"maps.dat", "real.dat"}}, "real.dat"},
      {"into a folder", {{"maps.dat", "levels/real.dat"}}, "levels/real.dat"},
      {"a chain",
       {{"maps.dat", "levels/link.dat"}, {"levels/link.dat", "real.dat"}},
       "levels/real.dat"},
      {"dangling: the file is made", {{"maps.dat", "levels/new.dat"}}, "levels/new.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directory(dir.Path("levels"));
    if (c.file.find("new") == std::string::npos) WriteFileBytes(dir.Path(c.file), {1, 2, 3});
    for (const auto& link : c.links) {
      ASSERT_EQ(0, symlink(link.second.c_str(), dir.Path(link.first).c_str()));
    }
    ASSERT_TRUE(Save(dir.Path("maps.dat"), {9, 8}));
    EXPECT_EQ(ReadFileBytes(dir.Path(c.file)), (std::vector<uint8_t>{9, 8}));
    for (const auto& link : c.links) {
      EXPECT_TRUE(std::filesystem::is_symlink(dir.Path(link.first))) << link.first;
      EXPECT_EQ(std::filesystem::read_symlink(dir.Path(link.first)), link.second);
    }
    // No temporary left behind, in either folder: the links and the file.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
      entries += entry.is_directory() ? 0 : 1;
    }
    EXPECT_EQ(entries, c.links.size() + 1);
  }
  TempDir dir;
  ASSERT_EQ(0, symlink("loop", dir.Path("loop").c_str()));
  EXPECT_FALSE(Save(dir.Path("loop"), {1}));
  EXPECT_EQ(ELOOP, errno);
}

TEST(WriteFileSafely, TheFileKeepsItsModeAndOwner) {
  for (mode_t mode : {0600, 0640, 0664, 0604, 0755}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    const std::string file = dir.Path("zentravok.cfg");
    WriteFileBytes(file, {1});
    ASSERT_EQ(0, chmod(file.c_str(), mode));
    GiveToChildUser(file);
    const struct stat before = Stat(file);
    ASSERT_TRUE(Save(file, {2, 2}));
    const struct stat after = Stat(file);
    EXPECT_EQ(before.st_mode, after.st_mode);
    // Root may give the new file the old one's owner; another user keeps
    // its own file's owner as it is.
    EXPECT_EQ(before.st_uid, after.st_uid);
    EXPECT_EQ(before.st_gid, after.st_gid);
    EXPECT_EQ(ReadFileBytes(file), (std::vector<uint8_t>{2, 2}));
    EXPECT_EQ(dir.Names().size(), 1u);
  }
}

// Root could write these files anyway: the mode bits say they are not to be
// written, and that holds for root too.
TEST(WriteFileSafely, AWriteProtectedFileIsRefusedAndKept) {
  for (mode_t mode : {0444, 0400, 0000, 0500}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    const std::string file = dir.Path("maps.dat");
    WriteFileBytes(file, {1, 2, 3});
    ASSERT_EQ(0, chmod(file.c_str(), mode));
    ASSERT_EQ(0, symlink("maps.dat", dir.Path("link.dat").c_str()));
    EXPECT_FALSE(Save(file, {9}));
    EXPECT_EQ(EACCES, errno);
    EXPECT_FALSE(Save(dir.Path("link.dat"), {9}));
    ASSERT_EQ(0, chmod(file.c_str(), 0600));
    EXPECT_EQ(ReadFileBytes(file), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(dir.Names().size(), 2u);
  }
}

TEST(WriteFileSafely, OnlyARegularFileIsReplaced) {
  TempDir dir;
  const std::string fifo = dir.Path("maps.dat");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
  EXPECT_FALSE(Save(fifo, {1}));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_EQ(dir.Names().size(), 1u);
}

// Another name of the file (a hard link) sees the save: the file is
// rewritten where it is, not replaced.
TEST(WriteFileSafely, AHardLinkedFileIsRewrittenWhereItIs) {
  JournalHome home;
  TempDir dir;
  const std::string file = dir.Path("maps.dat");
  const std::string other = dir.Path("backup.dat");
  WriteFileBytes(file, std::vector<uint8_t>(3000, 7));
  ASSERT_EQ(0, link(file.c_str(), other.c_str()));
  for (size_t size : {5000, 10, 0, 4}) {
    const std::vector<uint8_t> bytes(size, static_cast<uint8_t>(size));
    ASSERT_TRUE(Save(file, bytes)) << size;
    EXPECT_EQ(ReadFileBytes(other), bytes) << size;
    EXPECT_EQ(2u, Stat(file).st_nlink);
  }
  EXPECT_EQ(dir.Names().size(), 2u);
}

// The folder cannot take a temporary file, but the file itself may be
// written: it is rewritten in place, and a save that cannot be completed
// leaves the old contents.
TEST(WriteFileSafely, AWritableFileInAFolderThatIsNotIsRewrittenInPlace) {
  JournalHome home;
  uid_t uid = 0;
  gid_t gid = 0;
  const bool asOther = geteuid() == 0 && FindOtherUser(&uid, &gid);
  home.MakeFolderFor(asOther ? uid : geteuid(), asOther ? gid : getegid());
  TempDir dir;
  const std::string folder = dir.Path("locked");
  const std::string file = folder + "/maps.dat";
  std::filesystem::create_directory(folder);
  const std::vector<uint8_t> old(2343, 5);
  WriteFileBytes(file, old);
  GiveToChildUser(file);
  ASSERT_EQ(0, chmod(file.c_str(), 0640));
  ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
  ASSERT_EQ(0, chmod(folder.c_str(), 0555));
  const ino_t inode = Stat(file).st_ino;

  // Longer than the file size limit: refused before an old byte changes.
  const std::vector<uint8_t> longer(9000, 6);
  ChildResult result = InChild([&] { return Save(file, longer); }, 4096);
  if (result == ChildResult::kCannotRun) GTEST_SKIP() << "no other user to run as";
  EXPECT_EQ(ChildResult::kFalse, result);
  EXPECT_EQ(ReadFileBytes(file), old);

  for (const std::vector<uint8_t>& bytes : {longer, std::vector<uint8_t>(100, 4), old}) {
    EXPECT_EQ(ChildResult::kTrue, InChild([&] { return Save(file, bytes); })) << bytes.size();
    EXPECT_EQ(ReadFileBytes(file), bytes);
  }
  EXPECT_EQ(inode, Stat(file).st_ino);
  EXPECT_EQ(0640u, ModeOf(file));
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder), {}));
  // A file the folder's owner has not let this user write stays refused.
  ASSERT_EQ(0, chmod(file.c_str(), 0444));
  EXPECT_EQ(ChildResult::kFalse, InChild([&] { return Save(file, longer); }));
  EXPECT_EQ(ReadFileBytes(file), old);
  ASSERT_EQ(0, chmod(folder.c_str(), 0755));
  EXPECT_EQ(0u, home.JournalCount());
}

// Only temporaries of our own shape, of a process that has ended, and of
// this user go: a user's own NAME.tmp123 or a look-alike stays.
TEST(WriteFileSafely, OnlyOurOwnTemporariesOfEndedRunsAreClearedAway) {
  TempDir dir;
  const std::string file = dir.Path("maps.dat");
  WriteFileBytes(file, {1});
  // A process number that has just ended.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  const std::string gone = std::to_string(ended);
  const std::string running = std::to_string(getppid());
  const std::string random = "0123456789abcdef";
  const std::vector<std::string> ours = {"maps.dat.zvsave-" + gone + "-" + random,
                                         "maps.dat.zvsave-" + gone + "-ffffffffffffffff"};
  const std::vector<std::string> kept = {
      "maps.dat.zvsave-" + running + "-" + random,                   // its save still runs
      "maps.dat.zvsave-" + std::to_string(getpid()) + "-" + random,  // this process's
      "maps.dat.tmp" + gone,                                         // a user's file
      "maps.dat.tmp" + gone + "-2",
      "maps.dat.zvsave-" + gone + "-" + random + "0",  // not quite our shape
      "maps.dat.zvsave-" + gone + "-0123456789ABCDEF",
      "maps.dat.zvsave-0" + gone + "-" + random,
      "maps.dat.zvsave--" + random,
      "other.dat.zvsave-" + gone + "-" + random,
  };
  for (const std::string& name : ours) WriteFileBytes(dir.Path(name), {0});
  for (const std::string& name : kept) WriteFileBytes(dir.Path(name), {0});
  const std::string folder = "maps.dat.zvsave-" + gone + "-aaaaaaaaaaaaaaaa";
  std::filesystem::create_directory(dir.Path(folder));
  // Another user's file of our shape is not ours to remove (as root, it
  // belongs to the user the tests' child runs as).
  const std::string theirs = "maps.dat.zvsave-" + gone + "-bbbbbbbbbbbbbbbb";
  WriteFileBytes(dir.Path(theirs), {0});
  uid_t uid = 0;
  gid_t gid = 0;
  const bool otherOwner = geteuid() == 0 && FindOtherUser(&uid, &gid);
  if (otherOwner) {
    ASSERT_EQ(0, chown(dir.Path(theirs).c_str(), uid, gid));
  }

  ASSERT_TRUE(Save(file, {2}));
  std::vector<std::string> expected = kept;
  expected.push_back("maps.dat");
  expected.push_back(folder);
  if (otherOwner) expected.push_back(theirs);
  std::vector<std::string> names = dir.Names();
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, names);
}

// Names made beforehand by anyone who may write the folder cannot block a
// save: ours hold a random part, and a name already taken is passed over.
TEST(WriteFileSafely, NamesMadeBeforehandDoNotBlockASave) {
  TempDir dir;
  const std::string file = dir.Path("zentravok.cfg");
  WriteFileBytes(file, {1});
  const std::string pid = std::to_string(getpid());
  std::vector<std::string> planted;
  for (int n = 0; n < 100; ++n) {
    planted.push_back("zentravok.cfg.tmp" + pid + (n > 0 ? "-" + std::to_string(n) : ""));
    char random[17];
    std::snprintf(random, sizeof random, "%016x", n);
    planted.push_back("zentravok.cfg.zvsave-" + pid + "-" + random);
  }
  for (const std::string& name : planted) WriteFileBytes(dir.Path(name), {7});
  ASSERT_TRUE(Save(file, {3, 4}));
  EXPECT_EQ(ReadFileBytes(file), (std::vector<uint8_t>{3, 4}));
  EXPECT_EQ(dir.Names().size(), planted.size() + 1);
  for (const std::string& name : planted) {
    EXPECT_EQ(ReadFileBytes(dir.Path(name)), std::vector<uint8_t>{7}) << name;
  }
}

// --- Links planted by another user in a folder everyone shares.

// Root's tests plant links as the user InChild runs as; the save is root's.
// The kernel's rule: in a sticky folder everyone may write, a link is
// followed only when it is the follower's or the folder owner's.
TEST(WriteFileSafely, ALinkOfAnotherUserInASharedFolderIsNotFollowed) {
  uid_t uid = 0;
  gid_t gid = 0;
  if (geteuid() != 0 || !FindOtherUser(&uid, &gid)) {
    GTEST_SKIP() << "needs root and a second user (nobody) to plant the links";
  }
  const struct {
    const char* what;
    mode_t folderMode;
    bool plantedByOther;
    bool followed;
  } cases[] = {
      {"sticky, open to all, another's link", 01777, true, false},
      {"sticky, open to all, the owner's link", 01777, false, true},
      {"open to all, not sticky", 0777, true, true},
      {"sticky, open to its group only", 01770, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    const std::string shared = dir.Path("shared");
    const std::string victim = dir.Path("notes.txt");
    std::filesystem::create_directory(shared);
    WriteFileBytes(victim, std::vector<uint8_t>(52, 'n'));
    for (const char* name : {"zentravok.cfg", "maps.dat"}) {
      const std::string link = shared + "/" + name;
      if (c.plantedByOther) {
        ASSERT_EQ(0, chmod(shared.c_str(), 0777));
        ASSERT_EQ(ChildResult::kTrue,
                  InChild([&] { return symlink(victim.c_str(), link.c_str()) == 0; }));
      } else {
        ASSERT_EQ(0, symlink(victim.c_str(), link.c_str()));
      }
      ASSERT_EQ(0, chmod(shared.c_str(), c.folderMode));
      SaveError error;
      const bool saved = Save(link, std::vector<uint8_t>(16, 's'), &error);
      EXPECT_EQ(c.followed, saved) << name;
      if (c.followed) {
        EXPECT_EQ(ReadFileBytes(victim), std::vector<uint8_t>(16, 's'));
        WriteFileBytes(victim, std::vector<uint8_t>(52, 'n'));
      } else {
        EXPECT_EQ(EACCES, errno);
        EXPECT_EQ(EACCES, error.code);
        EXPECT_NE(std::string::npos, error.detail.find(link)) << error.detail;
        EXPECT_EQ(ReadFileBytes(victim), std::vector<uint8_t>(52, 'n'));
      }
      EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
  }
}

// --- Every failure with its real cause.

// A file size limit below the new contents: the save fails with EFBIG, as a
// full disk fails it, and the program lives on (SIGXFSZ would end it).
TEST(WriteFileSafely, AFileSizeLimitFailsTheSaveAndNotTheProgram) {
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "by rename");
    JournalHome home;
    TempDir dir;
    const std::string file = dir.Path("maps.dat");
    const std::vector<uint8_t> old(2000, 1);
    WriteFileBytes(file, old);
    if (inPlace) {
      ASSERT_EQ(0, link(file.c_str(), dir.Path("other.dat").c_str()));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_DFL);
      const rlimit limit = {4096, 4096};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
      SaveError error;
      const bool saved = Save(file, std::vector<uint8_t>(9000, 2), &error);
      const bool told = !saved && errno == EFBIG && error.code == EFBIG &&
                        error.brief == std::strerror(EFBIG) &&
                        error.detail.find(file) != std::string::npos;
      _exit(told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(ReadFileBytes(file), old);
    EXPECT_EQ(dir.Names().size(), inPlace ? 2u : 1u);
    EXPECT_EQ(0u, home.JournalCount());
  }
}

// A small file system of the test's own, where the machine lets the tests
// mount one (root with the right to mount).
class SmallFileSystem {
 public:
  SmallFileSystem() { ok = mount("zv-test", dir.path().c_str(), "tmpfs", 0, "size=64k") == 0; }
  ~SmallFileSystem() {
    if (ok) umount2(dir.path().c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool MakeReadOnly() {
    return mount("zv-test", dir.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
  }

  TempDir dir;
  bool ok = false;
};

// Full, then read-only: each says so, whichever way the file is saved.
TEST(WriteFileSafely, AFullOrReadOnlyFileSystemIsNamedAsSuch) {
  JournalHome home;
  SmallFileSystem fs;
  if (!fs.ok) GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
  const std::string hard = fs.dir.Path("zentravok.cfg");
  const std::vector<uint8_t> old(16, 1);
  WriteFileBytes(hard, old);
  ASSERT_EQ(0, link(hard.c_str(), fs.dir.Path("hard.cfg").c_str()));
  const std::string single = fs.dir.Path("single.cfg");
  WriteFileBytes(single, old);
  for (const std::string& path : {hard, single}) {
    SaveError error;
    EXPECT_FALSE(Save(path, std::vector<uint8_t>(200 * 1024, 2), &error)) << path;
    EXPECT_EQ(ENOSPC, error.code) << path;
    EXPECT_EQ(std::strerror(ENOSPC), error.brief);
    EXPECT_EQ(ReadFileBytes(path), old);
  }
  ASSERT_TRUE(fs.MakeReadOnly());
  for (const std::string& path : {hard, single}) {
    SaveError error;
    EXPECT_FALSE(Save(path, std::vector<uint8_t>(10, 2), &error)) << path;
    EXPECT_EQ(EROFS, error.code) << path;
    EXPECT_EQ(EROFS, errno);
    EXPECT_NE(std::string::npos, error.detail.find(std::strerror(EROFS))) << error.detail;
  }
  EXPECT_EQ(0u, home.JournalCount());
}

TEST(OpenRegularFile, OpensFilesAndLinksToThemButNothingElse) {
  TempDir dir;
  WriteFileBytes(dir.Path("file"), {4});
  ASSERT_EQ(0, symlink("file", dir.Path("link").c_str()));
  ASSERT_EQ(0, mkfifo(dir.Path("fifo").c_str(), 0644));  // would block a plain open
  std::filesystem::create_directory(dir.Path("folder"));
  for (const char* name : {"file", "link"}) {
    std::FILE* file = OpenRegularFile(dir.Path(name).c_str());
    ASSERT_NE(file, nullptr) << name;
    EXPECT_EQ(4, std::fgetc(file));
    std::fclose(file);
  }
  for (const char* name : {"fifo", "folder", "missing"}) {
    EXPECT_EQ(OpenRegularFile(dir.Path(name).c_str()), nullptr) << name;
  }
}

}  // namespace
