// Saves in place and their journal: what a save cut short leaves, how the
// next program settles it, and a save killed at random moments, again and
// again, on both ways of saving.
#include "platform/save_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "levels/journal_home.h"
#include "levels/temp_dir.h"
#include "platform/safe_file.h"
#include "support/other_user.h"

namespace {

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 1171);
  return bytes;
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes, SaveError* error = nullptr) {
  return WriteFileSafely(path.c_str(), bytes.data(), bytes.size(), error);
}

// Opens the file as a reader does (settling any journal) and reads it whole.
std::vector<uint8_t> OpenAndRead(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::FILE* file = OpenRegularFile(path.c_str());
  if (file == nullptr) return bytes;
  int c;
  while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(file);
  return bytes;
}

// A file with a second name, so that every save rewrites it in place.
struct HardLinkedFile {
  TempDir dir;
  std::string file = dir.Path("maps.dat");
  explicit HardLinkedFile(const std::vector<uint8_t>& bytes) {
    WriteFileBytes(file, bytes);
    EXPECT_EQ(0, link(file.c_str(), dir.Path("backup.dat").c_str()));
  }
};

TEST(SaveJournal, ASaveInPlaceLeavesNoJournalInAFolderOfItsOwn) {
  JournalHome home;
  HardLinkedFile target(Pattern(5000, 1));
  for (size_t size : {9000, 300, 0, 300}) {
    ASSERT_TRUE(Save(target.file, Pattern(size, 2))) << size;
    EXPECT_EQ(ReadFileBytes(target.dir.Path("backup.dat")), Pattern(size, 2));
    EXPECT_EQ(0u, home.JournalCount());
  }
  struct stat st;
  ASSERT_EQ(0, stat(home.Folder().c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  EXPECT_TRUE(TakeJournalNotices().empty());
}

// Where no journal can be written, a save in place is refused and changes
// nothing; a save by rename needs none and goes on.
TEST(SaveJournal, WithoutAJournalASaveInPlaceIsRefused) {
  JournalHome home;
  TempDir other;
  WriteFileBytes(other.Path("a-file"), {1});
  std::filesystem::create_directory(other.Path("open"));
  ASSERT_EQ(0, chmod(other.Path("open").c_str(), 0777));
  const char* oldHome = getenv("HOME");
  const std::string savedHome = oldHome != nullptr ? oldHome : "";
  // The last case's journal folder is other/zentravok, open to everyone.
  std::filesystem::create_directory(other.Path("zentravok"));
  ASSERT_EQ(0, chmod(other.Path("zentravok").c_str(), 0777));
  const struct {
    const char* what;
    bool stateSet;  // XDG_STATE_HOME; HOME is unset throughout
    std::string state;
  } cases[] = {
      {"no folder named", false, ""},
      {"a relative folder only", true, "relative/state"},
      {"a file in the way", true, other.Path("a-file")},
      {"a folder others may write", true, other.Path("open/..")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HardLinkedFile target(Pattern(3000, 1));
    if (c.stateSet) {
      setenv("XDG_STATE_HOME", c.state.c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
    unsetenv("HOME");
    SaveError error;
    EXPECT_FALSE(Save(target.file, Pattern(4000, 2), &error));
    EXPECT_NE(0, error.code);
    EXPECT_EQ("no journal for the old contents", error.brief);
    EXPECT_NE(std::string::npos, error.detail.find("journal")) << error.detail;
    EXPECT_NE(std::string::npos, error.detail.find(target.file)) << error.detail;
    EXPECT_EQ(ReadFileBytes(target.file), Pattern(3000, 1));
    EXPECT_EQ(target.dir.Names().size(), 2u);
    // A file of one name is replaced, journal or not.
    const std::string single = target.dir.Path("single.dat");
    WriteFileBytes(single, {1});
    EXPECT_TRUE(Save(single, Pattern(10, 3)));
  }
  setenv("HOME", savedHome.c_str(), 1);
}

// A save cut short after its journal was written leaves the file in any of
// these states; whoever opens it next settles it, says what was done, and
// the journal goes.
TEST(SaveJournal, ASaveCutShortIsSettledByTheNextOpen) {
  const std::vector<uint8_t> old = Pattern(5000, 10);
  const std::vector<uint8_t> shorter = Pattern(3000, 20);
  const std::vector<uint8_t> longer = Pattern(7000, 30);
  auto mixed = [](const std::vector<uint8_t>& first, const std::vector<uint8_t>& second,
                  size_t cut) {
    std::vector<uint8_t> bytes(second);
    std::copy(first.begin(), first.begin() + static_cast<long>(cut), bytes.begin());
    return bytes;
  };
  std::vector<uint8_t> reserved(old);  // room reserved, nothing new written yet
  reserved.resize(longer.size(), 0);
  std::vector<uint8_t> grownPart = mixed(longer, reserved, 4096);
  const struct {
    const char* what;
    const std::vector<uint8_t>& to;  // what the save was writing
    std::vector<uint8_t> left;       // what it left
    JournalOutcome outcome;
    const std::vector<uint8_t>& after;
  } cases[] = {
      {"not begun", longer, old, JournalOutcome::kUnchanged, old},
      {"finished", longer, longer, JournalOutcome::kKeptNew, longer},
      {"finished, shorter", shorter, shorter, JournalOutcome::kKeptNew, shorter},
      {"room reserved", longer, reserved, JournalOutcome::kRestored, old},
      {"half written, longer", longer, grownPart, JournalOutcome::kRestored, old},
      {"half written, shorter", shorter, mixed(shorter, old, 2048), JournalOutcome::kRestored, old},
      {"written, not yet cut", shorter, mixed(shorter, old, 3000), JournalOutcome::kRestored, old},
      {"another file now", shorter, Pattern(100, 1), JournalOutcome::kLeftAlone, Pattern(100, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JournalHome home;
    HardLinkedFile target(old);
    {
      SaveJournal journal;
      const int fd = open(target.file.c_str(), O_RDWR);
      ASSERT_GE(fd, 0);
      std::string why;
      ASSERT_TRUE(journal.Begin(fd, target.file, old, c.to.data(), c.to.size(), &why)) << why;
      ASSERT_EQ(0, ftruncate(fd, 0));
      ASSERT_EQ(static_cast<ssize_t>(c.left.size()), pwrite(fd, c.left.data(), c.left.size(), 0));
      close(fd);
      // Not ended: the saver is gone, its journal stays.
    }
    EXPECT_EQ(1u, home.JournalCount());
    TakeJournalNotices();
    // Read through the other name: the journal knows the file, not the name.
    EXPECT_EQ(OpenAndRead(target.dir.Path("backup.dat")), c.after);
    const std::vector<JournalNotice> notices = TakeJournalNotices();
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(c.outcome, notices[0].outcome);
    EXPECT_NE(std::string::npos, notices[0].sentence.find("backup.dat")) << notices[0].sentence;
    EXPECT_EQ(c.outcome == JournalOutcome::kLeftAlone ? 1u : 0u, home.JournalCount());
    // Settled once: the next open has nothing to say.
    if (c.outcome != JournalOutcome::kLeftAlone) {
      EXPECT_EQ(OpenAndRead(target.file), c.after);
      EXPECT_TRUE(TakeJournalNotices().empty());
    }
  }
}

// A save settles a journal first too; a journal whose saver still runs (it
// holds its lock) is left to it; a damaged one is never applied.
TEST(SaveJournal, OnlyAnAbandonedWholeJournalIsApplied) {
  JournalHome home;
  const std::vector<uint8_t> old = Pattern(4000, 1);
  const std::vector<uint8_t> next = Pattern(4000, 2);
  const std::vector<uint8_t> torn = [&] {
    std::vector<uint8_t> bytes(old);
    std::copy(next.begin(), next.begin() + 1000, bytes.begin());
    return bytes;
  }();
  auto cutShort = [&](const HardLinkedFile& target, SaveJournal& journal) {
    const int fd = open(target.file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    std::string why;
    ASSERT_TRUE(journal.Begin(fd, target.file, old, next.data(), next.size(), &why)) << why;
    ASSERT_EQ(static_cast<ssize_t>(torn.size()), pwrite(fd, torn.data(), torn.size(), 0));
    close(fd);
  };
  {
    HardLinkedFile target(old);
    SaveJournal running;
    cutShort(target, running);
    EXPECT_EQ(OpenAndRead(target.file), torn);  // its saver is still at work
    EXPECT_TRUE(TakeJournalNotices().empty());
    running.End();
    EXPECT_EQ(0u, home.JournalCount());
  }
  {
    HardLinkedFile target(old);
    {
      SaveJournal abandoned;
      cutShort(target, abandoned);
    }
    // The next save puts the old contents back before it reads them.
    ASSERT_TRUE(Save(target.file, Pattern(10, 3)));
    EXPECT_EQ(ReadFileBytes(target.dir.Path("backup.dat")), Pattern(10, 3));
    const std::vector<JournalNotice> notices = TakeJournalNotices();
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(JournalOutcome::kRestored, notices[0].outcome);
    EXPECT_EQ(0u, home.JournalCount());
  }
  {
    HardLinkedFile target(old);
    {
      SaveJournal abandoned;
      cutShort(target, abandoned);
    }
    for (const auto& entry : std::filesystem::directory_iterator(home.Folder())) {
      const int fd = open(entry.path().c_str(), O_RDWR);
      ASSERT_GE(fd, 0);
      const uint8_t flipped = 0x55;
      ASSERT_EQ(1, pwrite(fd, &flipped, 1, 200));  // inside the old contents
      close(fd);
    }
    EXPECT_EQ(OpenAndRead(target.file), torn);
    const std::vector<JournalNotice> notices = TakeJournalNotices();
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(JournalOutcome::kLeftAlone, notices[0].outcome);
    EXPECT_NE(std::string::npos, notices[0].sentence.find("damaged"));
    EXPECT_EQ(1u, home.JournalCount());
  }
}

// kill -9 at random moments of saves, on both ways of saving: whatever
// moment it hits, the file, once opened again, is the old contents or the
// new, never a mix. ZV_SAVE_KILLS sets the number of kills per way (hundreds
// by hand; CI keeps the default).
TEST(SaveJournal, KillingSavesAtRandomNeverLeavesAMixedFile) {
  const char* asked = getenv("ZV_SAVE_KILLS");
  const int kills = asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 60;
  // 255 maps and 200 maps: a size change on every save.
  const std::vector<uint8_t> a = Pattern(1 + 255 * 1171, 3);
  const std::vector<uint8_t> b = Pattern(1 + 200 * 1171, 4);
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "by rename");
    JournalHome home;
    TempDir dir;
    const std::string file = dir.Path("maps.dat");
    WriteFileBytes(file, a);
    if (inPlace) {
      ASSERT_EQ(0, link(file.c_str(), dir.Path("backup.dat").c_str()));
    }
    // How long one save takes here, so the kills spread over saves.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Save(file, i % 2 ? a : b));
    const auto perSave = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - start) /
                         4;
    std::mt19937 random(inPlace ? 7 : 11);
    std::uniform_int_distribution<long> delay(0, 3 * perSave.count() + 200);
    int settled = 0;
    for (int kill = 0; kill < kills; ++kill) {
      const pid_t saver = fork();
      ASSERT_GE(saver, 0);
      if (saver == 0) {
        for (int i = 0;; ++i) Save(file, i % 2 ? a : b);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
      ::kill(saver, SIGKILL);
      int status = 0;
      ASSERT_EQ(saver, waitpid(saver, &status, 0));
      const std::vector<uint8_t> now = OpenAndRead(file);
      ASSERT_TRUE(now == a || now == b) << "kill " << kill << ": " << now.size() << " bytes";
      settled += static_cast<int>(TakeJournalNotices().size());
      ASSERT_EQ(0u, home.JournalCount());
    }
    // The next save clears away the temporaries the killed ones left.
    ASSERT_TRUE(Save(file, b));
    ASSERT_TRUE(Save(file, a));
    EXPECT_EQ(dir.Names().size(), inPlace ? 2u : 1u);
    EXPECT_EQ(0u, home.JournalCount(true));
    if (inPlace) {
      EXPECT_GT(settled, 0) << "no kill landed inside a save";
    }
    std::printf("%s: %d kills, %d journals settled, %lld us a save\n",
                inPlace ? "in place" : "by rename", kills, settled,
                static_cast<long long>(perSave.count()));
  }
}

}  // namespace
