/*
 * Gives each fuzz process one scratch directory under TMPDIR or /tmp, made on first use, which
 * inputs empty and then fill with whole files.
 */
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_check.h"

const char* ScratchDir() {
  // Built once, on the first call; every later call returns the same path.
  static std::string dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/zv-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("zv fuzz: cannot make a scratch directory");
      std::abort();
    }
    return pattern;
  }();
  return dir.c_str();
}

void EmptyScratchDir() {
  DIR* dir = opendir(ScratchDir());
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Only plain unlink is used, so a subdirectory inside would stay.
    unlink((std::string(ScratchDir()) + "/" + name).c_str());
  }
  closedir(dir);
}

std::string WriteScratchFile(const char* name, const uint8_t* data, size_t size) {
  const std::string path = std::string(ScratchDir()) + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(file != nullptr, "cannot create a scratch file");
  // An empty input skips fwrite and leaves an empty file.
  FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, file) == size, "cannot write a scratch file");
  FUZZ_CHECK(std::fclose(file) == 0, "cannot close a scratch file");
  return path;
}
