// An output file written beside its final name and renamed over it only when
// every write and the close succeeded, so a failed run never leaves a
// truncated file where a good one was expected.
#pragma once

#include <cstdio>
#include <string>

namespace headless {

class CReplacingFile {
 public:
  CReplacingFile() = default;
  CReplacingFile(const CReplacingFile&) = delete;
  CReplacingFile& operator=(const CReplacingFile&) = delete;
  ~CReplacingFile() { Abandon(); }

  // Creates the temporary file; false (with errno set) when it cannot.
  bool Open(const std::string& path);
  std::FILE* File() { return file; }
  // Flushes, closes and renames; false when anything failed (the temporary
  // file is then removed and the old file left alone).
  bool Commit();
  void Abandon();

 private:
  std::FILE* file = nullptr;
  std::string finalPath;
  std::string tempPath;
};

// Writes a whole file through a CReplacingFile.
template <typename Writer>
bool WriteReplacing(const std::string& path, Writer write) {
  CReplacingFile out;
  if (!out.Open(path)) return false;
  write(out.File());
  return out.Commit();
}

}  // namespace headless
