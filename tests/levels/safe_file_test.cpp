#include "platform/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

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

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteFileSafely(path.c_str(), bytes.data(), bytes.size());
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
}

TEST(WriteFileSafely, TemporariesOfEndedRunsAreClearedAway) {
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
  for (const std::string& name : std::vector<std::string>{
           "maps.dat.tmp" + gone, "maps.dat.tmp" + gone + "-2", "maps.dat.tmp" + running,
           "maps.dat.tmp" + std::to_string(getpid()), "maps.dat.tmp" + gone + "x", "maps.dat.tmp",
           "other.dat.tmp" + gone, "maps.dat.tmp-" + gone}) {
    WriteFileBytes(dir.Path(name), {0});
  }
  std::filesystem::create_directory(dir.Path("maps.dat.tmp" + gone + "-3"));
  ASSERT_TRUE(Save(file, {2}));
  std::vector<std::string> names = dir.Names();
  std::sort(names.begin(), names.end());
  std::vector<std::string> kept = {"maps.dat",
                                   "maps.dat.tmp" + running,
                                   "maps.dat.tmp" + gone + "x",
                                   "maps.dat.tmp",
                                   "other.dat.tmp" + gone,
                                   "maps.dat.tmp-" + gone,
                                   "maps.dat.tmp" + gone + "-3"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, names);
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
