#include "tools/levels/levels_commands.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "game/monsters/creature_kinds.h"
#include "game/world/levels_file.h"
#include "platform/safe_file.h"
#include "tools/levels/map_text.h"
#include "tools/levels/maps_check.h"
#include "tools/levels/open_lanes.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMapSuffix = ".map";

// A map's text is a few kilobytes; a file far larger is no map, and is not
// read into memory to find that out.
constexpr uint64_t kMaxMapTextBytes = 1 << 20;

// At most `limit` bytes from the start of a regular file; `size` is the
// file's whole size.
bool ReadFileStart(const std::string& path, uint64_t limit, std::string& contents, uint64_t& size) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(path.c_str()), std::fclose);
  if (!file) return false;
  struct stat st;
  if (fstat(fileno(file.get()), &st) != 0) return false;
  contents.clear();
  char buffer[65536];
  while (contents.size() < limit) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<uint64_t>(sizeof buffer, limit - contents.size()));
    const std::size_t got = std::fread(buffer, 1, want, file.get());
    contents.append(buffer, got);
    if (got < want) break;
  }
  if (std::ferror(file.get())) return false;
  // A file that changed while it was read is taken as far as it was read.
  size = contents.size() < limit ? contents.size()
                                 : std::max<uint64_t>(contents.size(), uint64_t(st.st_size));
  return true;
}

// Only as much of a maps.dat as 255 maps fill is read, however large the
// file: the count byte cannot describe more.
bool ReadMapsFileStart(const std::string& path, std::vector<uint8_t>& bytes, uint64_t& size) {
  std::string contents;
  if (!ReadFileStart(path, kMaxMapsFileBytes, contents, size)) return false;
  bytes.assign(contents.begin(), contents.end());
  return true;
}

bool HasMapSuffix(const std::string& name) {
  std::size_t n = std::char_traits<char>::length(kMapSuffix);
  return name.size() > n && name.compare(name.size() - n, n, kMapSuffix) == 0;
}

// The entries of `dir` named *.map in byte order of their names, which is
// play order. Not all need be files: pack says which are not.
bool ListMapFiles(const std::string& dir, std::vector<fs::path>& files, std::ostream& err) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    err << ShownPath(dir) << ": cannot read the directory: " << ec.message() << "\n";
    return false;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (HasMapSuffix(it->path().filename().string())) files.push_back(it->path());
  }
  if (ec) {
    err << ShownPath(dir) << ": cannot read the directory: " << ec.message() << "\n";
    return false;
  }
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().string() < b.filename().string();
  });
  return true;
}

}  // namespace

int PackLevels(const std::string& dir, const std::string& mapsFile, std::ostream& err) {
  std::vector<fs::path> files;
  if (!ListMapFiles(dir, files, err)) return 1;
  if (files.size() > static_cast<std::size_t>(kMaxMaps)) {
    err << ShownPath(dir) << ": " << files.size() << " .map files, but maps.dat holds at most "
        << kMaxMaps << " maps\n";
    return 1;
  }
  if (files.empty())
    err << ShownPath(dir) << ": warning: no .map files; writing a file of 0 maps\n";

  MapList maps;
  bool ok = true;
  for (const fs::path& file : files) {
    std::string text, error;
    uint64_t size = 0;
    auto map = std::make_unique<MapRecord>();
    std::error_code ec;
    // A folder or a FIFO named like a map would otherwise leave a gap in
    // the play order that nobody notices.
    if (!fs::is_regular_file(file, ec)) {
      err << ShownPath(file.string()) << ": "
          << (fs::is_directory(file, ec) ? "a directory" : "not a regular file")
          << ", not a map; rename it or move it away\n";
      ok = false;
    } else if (!ReadFileStart(file.string(), kMaxMapTextBytes + 1, text, size)) {
      err << ShownPath(file.string()) << ": cannot read the file: " << std::strerror(errno) << "\n";
      ok = false;
    } else if (size > kMaxMapTextBytes) {
      err << ShownPath(file.string()) << ": " << size << " bytes is far too large for a map\n";
      ok = false;
    } else if (!ParseMapText(text, file.string(), *map, error)) {
      err << error << "\n";
      ok = false;
    }
    maps.push_back(std::move(map));
  }
  if (!ok) return 1;
  SaveError error;
  if (!WriteMaps(maps, mapsFile.c_str(), &error)) {
    err << ShownPath(error.detail) << "; nothing was changed\n";
    return 1;
  }
  return 0;
}

int UnpackLevels(const std::string& mapsFile, const std::string& dir, std::ostream& err) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  if (!ReadMapsFileStart(mapsFile, bytes, size)) {
    err << ShownPath(mapsFile) << ": cannot read the file: " << std::strerror(errno) << "\n";
    return 1;
  }
  MapsReport report = CheckMapsData(bytes, size);
  for (const MapsFinding& f : report.findings) {
    // A damaged file unpacks to what the game would play; say what is lost.
    if (f.problem == MapsProblem::kFileShort || f.problem == MapsProblem::kFileLong) {
      err << ShownPath(mapsFile) << ": warning: " << f.text << "\n";
    }
  }
  MapList maps = DecodeMapsData(bytes);

  std::error_code ec;
  fs::create_directory(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    err << ShownPath(dir) << ": cannot create the directory\n";
    return 1;
  }
  // Unpacking beside older maps would mix two level sets in one play order.
  std::vector<fs::path> existing;
  if (!ListMapFiles(dir, existing, err)) return 1;
  if (!existing.empty()) {
    err << ShownPath(dir) << ": already holds .map files; unpack into an empty directory\n";
    return 1;
  }

  const int width = maps.size() > 99 ? 3 : 2;
  for (std::size_t i = 0; i < maps.size(); ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%0*d.map", width, static_cast<int>(i) + 1);
    std::string path = (fs::path(dir) / name).string();
    std::string text = FormatMapText(
        *maps[i], "map " + std::to_string(i + 1) + " of " + std::to_string(maps.size()));
    SaveError error;
    if (!WriteFileSafely(path.c_str(), text.data(), text.size(), &error)) {
      err << ShownPath(error.detail) << "\n";
      return 1;
    }
  }
  return 0;
}

namespace {

// One line per map with what it sends in, and its warnings: traps that break
// no rule (they leave the exit status alone).
void ReportMaps(const std::string& mapsFile, const std::vector<uint8_t>& bytes, std::ostream& out) {
  MapList maps = DecodeMapsData(bytes);
  for (std::size_t i = 0; i < maps.size(); ++i) {
    const std::string prefix = ShownPath(mapsFile) + ": map " + std::to_string(i + 1) + ": ";
    out << prefix << DescribeCreatures(*maps[i]) << "\n";
    for (const LaneFinding& lane : FindOpenLanes(*maps[i])) {
      out << prefix << "warning: " << lane.text << "\n";
    }
  }
}

}  // namespace

int CheckLevels(const std::string& mapsFile, std::ostream& out, std::ostream& err) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  if (!ReadMapsFileStart(mapsFile, bytes, size)) {
    err << ShownPath(mapsFile) << ": cannot read the file: " << std::strerror(errno) << "\n";
    return 1;
  }
  MapsReport report = CheckMapsData(bytes, size);
  std::string maps = std::to_string(report.mapCount) + (report.mapCount == 1 ? " map" : " maps");
  int badMaps = 0, lastMap = 0;
  for (const MapsFinding& f : report.findings) {
    out << ShownPath(mapsFile) << ": ";
    if (f.mapNumber > 0) out << "map " << f.mapNumber << ": ";
    out << f.text << "\n";
    if (f.mapNumber > 0 && f.mapNumber != lastMap) ++badMaps;
    lastMap = f.mapNumber;
  }
  ReportMaps(mapsFile, bytes, out);
  if (report.findings.empty()) {
    out << ShownPath(mapsFile) << ": ok, " << maps
        << ": start cells free, creature ids known, all floor reachable\n";
    return 0;
  }
  std::size_t n = report.findings.size();
  out << ShownPath(mapsFile) << ": " << n << (n == 1 ? " problem" : " problems") << ", " << badMaps
      << " of " << maps
      << " affected (maps count from 1 as the editor shows them; columns and rows "
      << "from 0 as in the .map files)\n";
  return 1;
}

int ListKinds(std::ostream& out) {
  for (int i = 0; i < kCreatureKindCount; ++i) {
    const CreatureKind& kind = kCreatureKinds[i];
    const char faction = kind.faction >= 0 ? static_cast<char>('A' + kind.faction) : '-';
    out << kind.id << " " << faction << " " << kind.name << "\n";
  }
  return 0;
}
