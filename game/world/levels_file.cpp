#include "game/world/levels_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/safe_file.h"

namespace {

// Offsets within a record on disk: the three counts come first, unlike in
// MapRecord, so every field is converted on its own.
constexpr int kMinimumOffset = 0;
constexpr int kStartingOffset = 1;
constexpr int kCountOffset = 2;
constexpr int kIdsOffset = 3;
constexpr int kTilesOffset = 11;

static_assert(kTilesOffset + kMapTiles == kMapRecordBytes, "record layout");
static_assert(kMapColumns * kMapRows == kMapTiles, "map size");

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void DecodeMapRecord(const uint8_t* bytes, MapRecord& map) {
  map.minimumCreatures = bytes[kMinimumOffset];
  map.startingCreatures = bytes[kStartingOffset];
  map.creatureCount = bytes[kCountOffset];
  for (int i = 0; i < kCreatureSlots; ++i) map.creatureIds[i] = bytes[kIdsOffset + i];
  std::memcpy(map.tiles, bytes + kTilesOffset, kMapTiles);
}

void EncodeMapRecord(const MapRecord& map, uint8_t* bytes) {
  bytes[kMinimumOffset] = map.minimumCreatures;
  bytes[kStartingOffset] = map.startingCreatures;
  bytes[kCountOffset] = map.creatureCount;
  for (int i = 0; i < kCreatureSlots; ++i) bytes[kIdsOffset + i] = map.creatureIds[i];
  std::memcpy(bytes + kTilesOffset, map.tiles, kMapTiles);
}

bool ReadMaps(MapList& list, const char* fileName, MapsFileDamage* damage) {
  std::unique_ptr<std::FILE, FileCloser> file(OpenRegularFile(fileName));
  if (!file) return false;

  // Built aside and swapped in at the end, so that a read error (a directory
  // opened as a file, a failing disk) leaves the caller's maps alone.
  MapList maps;
  int count = std::fgetc(file.get());
  if (count == EOF) {
    if (std::ferror(file.get())) return false;
    count = 0;
  }
  uint8_t record[kMapRecordBytes];
  for (int i = 0; i < count; ++i) {
    std::size_t got = std::fread(record, 1, sizeof record, file.get());
    if (got != sizeof record) {
      if (std::ferror(file.get())) return false;
      break;  // the file ends early: keep the complete records only
    }
    auto map = std::make_unique<MapRecord>();
    DecodeMapRecord(record, *map);
    maps.push_back(std::move(map));
  }
  // Only whether more follows: the rest is not read.
  const bool bytesAfter = static_cast<int>(maps.size()) == count && std::fgetc(file.get()) != EOF;
  if (std::ferror(file.get())) return false;
  if (damage != nullptr) {
    damage->mapsCounted = count;
    damage->mapsRead = static_cast<int>(maps.size());
    damage->bytesAfter = bytesAfter;
  }
  list.swap(maps);
  return true;
}

std::vector<uint8_t> EncodeMaps(const MapList& list) {
  std::vector<uint8_t> bytes;
  // The count byte cannot describe more maps; cutting the list short would
  // silently lose the maps at its end.
  if (list.size() > static_cast<std::size_t>(kMaxMaps)) return bytes;
  for (const auto& map : list) {
    if (!map) return bytes;
  }
  bytes.resize(1 + list.size() * kMapRecordBytes);
  bytes[0] = static_cast<uint8_t>(list.size());
  uint8_t* out = bytes.data() + 1;
  for (const auto& map : list) {
    EncodeMapRecord(*map, out);
    out += kMapRecordBytes;
  }
  return bytes;
}

bool WriteMaps(const MapList& list, const char* fileName, SaveError* error) {
  std::vector<uint8_t> bytes = EncodeMaps(list);
  if (bytes.empty()) {
    if (error != nullptr) {
      error->code = EINVAL;
      error->brief = "more maps than the file can count";
      error->detail = std::string("cannot save ") + fileName + ": " + std::to_string(list.size()) +
                      " maps, but the file holds at most " + std::to_string(kMaxMaps);
    }
    errno = EINVAL;
    return false;
  }
  return WriteFileSafely(fileName, bytes.data(), bytes.size(), error);
}
