/*
 * Finds the score table and the replays folder beside the settings file and loads, saves and
 * removes them through the platform's regular-file opener and safe writer. Each failure prints one
 * line on stderr. LoadScoreTable separates a missing table, an unreadable one and a damaged one,
 * and only the unreadable one makes it forbid saving. DigestLevelsFile hashes the levels file so
 * that recordings can name the levels they were played on.
 */
#include "game/records/record_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/levels_path.h"
#include "platform/safe_file.h"
#include "platform/settings_path.h"

namespace {

std::string BesideSettings(const char* name) {
  const std::string settings = SettingsFile();
  const size_t slash = settings.rfind('/');
  // With no directory in the settings path, the bare name is used, relative to the working
  // directory.
  if (slash == std::string::npos) return name;
  return settings.substr(0, slash + 1) + name;
}

bool Exists(const std::string& path) {
  struct stat info;
  // This uses lstat, so a symbolic link, even one that points to nothing, counts as existing.
  return lstat(path.c_str(), &info) == 0;
}

// Reads a whole regular file; false when there is none or it cannot be read.
bool ReadAll(const std::string& path, std::string* text, bool* missing) {
  // Only a failed open with ENOENT counts as missing. Any other failure leaves missing false, and
  // the caller then protects the file.
  std::FILE* file = OpenRegularFile(path.c_str());
  *missing = file == nullptr && errno == ENOENT;
  if (file == nullptr) return false;
  // Appending stops once the text reaches 1 MiB, so at most 1 MiB plus one buffer is held.
  char buffer[4096];
  size_t got;
  // The table is a few hundred bytes; a huge file is not one of ours.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text->size() < (1u << 20)) {
    text->append(buffer, got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

}  // namespace

std::string ScoresFile() {
  return BesideSettings(kScoresFileName);
}

std::string ReplaysFolder() {
  return BesideSettings(kReplaysFolderName);
}

CScoreTable LoadScoreTable(bool* keep) {
  if (keep != nullptr) *keep = true;
  CScoreTable table;
  const std::string path = ScoresFile();
  std::string text;
  bool missing = false;
  if (!ReadAll(path, &text, &missing)) {
    // A table that is there but unreadable must not be overwritten, so keep turns false.
    if (!missing) {
      std::fprintf(stderr, "zentravok: %s cannot be read (%s); no high score is saved over it\n",
                   path.c_str(), std::strerror(errno));
      if (keep != nullptr) *keep = false;
    }
    return table;
  }
  std::string error;
  if (table.Decode(text, &error)) return table;
  std::string aside = path + ".damaged";
  // Tries .damaged, then .damaged-2, and so on up to .damaged-999, taking the first name that no
  // file or link holds.
  for (int n = 2; Exists(aside) && n < 1000; ++n) aside = path + ".damaged-" + std::to_string(n);
  if (std::rename(path.c_str(), aside.c_str()) == 0) {
    std::fprintf(stderr, "zentravok: %s is damaged (%s); kept as %s, and a new table is started\n",
                 path.c_str(), error.c_str(), aside.c_str());
  } else {
    std::fprintf(stderr,
                 "zentravok: %s is damaged (%s) and could not be renamed aside (%s); a new "
                 "table is started\n",
                 path.c_str(), error.c_str(), std::strerror(errno));
  }
  // A new empty table is returned rather than the one Decode was handed.
  return CScoreTable();
}

bool SaveScoreTable(const CScoreTable& table) {
  const std::string text = table.Encode();
  const std::string path = ScoresFile();
  if (WriteFileSafely(path.c_str(), text.data(), text.size())) return true;
  std::fprintf(stderr, "zentravok: the high scores could not be saved to %s: %s\n", path.c_str(),
               std::strerror(errno));
  return false;
}

bool SaveReplay(const std::string& name, const Replay& replay) {
  const std::string folder = ReplaysFolder();
  // An existing folder is accepted, and the process umask reduces the 0777 mode.
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "zentravok: cannot create %s: %s\n", folder.c_str(), std::strerror(errno));
    return false;
  }
  const std::vector<uint8_t> bytes = EncodeReplay(replay);
  const std::string path = folder + "/" + name;
  if (WriteFileSafely(path.c_str(), bytes.data(), bytes.size())) return true;
  std::fprintf(stderr, "zentravok: the game could not be recorded to %s: %s\n", path.c_str(),
               std::strerror(errno));
  return false;
}

void RemoveReplay(const std::string& name) {
  // Only a name that IsReplayName accepts is joined to the folder, and a failed unlink is ignored.
  if (!IsReplayName(name)) return;
  const std::string path = ReplaysFolder() + "/" + name;
  unlink(path.c_str());
}

void DigestLevelsFile(Sha256Digest* digest, uint32_t* size) {
  CSha256 hash;
  uint64_t total = 0;
  // With no levels file the hash receives no bytes, which gives the digest of nothing and size 0.
  // The size keeps only its low 32 bits.
  if (std::FILE* file = OpenRegularFile(LevelsFile())) {
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
      hash.Add(buffer, got);
      total += got;
    }
    std::fclose(file);
  }
  *digest = hash.Finish();
  *size = static_cast<uint32_t>(total);
}
