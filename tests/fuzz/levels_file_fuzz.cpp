// The levels-file reader on any bytes, checked against a decoding of its own:
// - exactly the complete records the count promises are read, and the damage
//   report says what was left out;
// - every map holds what its record's bytes say, read field by field here
//   from the layout, not through the reader's code;
// - every map survives its text form: formatted, parsed and packed again, it
//   gives its record's bytes (what `zv-levels unpack` then `pack` does);
// - writing the maps back gives exactly the records read, both by rename and
//   in place (a file with a second name), and reading that file again gives
//   the same maps.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "game/world/levels_file.h"
#include "platform/safe_file.h"
#include "tools/levels/map_text.h"

namespace {

// The layout of a record on disk, written out again here on purpose.
constexpr size_t kRecord = 1171;
constexpr size_t kColumns = 40;
constexpr size_t kRows = 29;

void CheckAgainstRecord(const MapRecord& map, const uint8_t* record) {
  FUZZ_CHECK(map.minimumCreatures == record[0], "minimum creatures differ from byte 0");
  FUZZ_CHECK(map.startingCreatures == record[1], "starting creatures differ from byte 1");
  FUZZ_CHECK(map.creatureCount == record[2], "the creature count differs from byte 2");
  for (size_t i = 0; i < 8; ++i) {
    FUZZ_CHECK(map.creatureIds[i] == record[3 + i], "a creature id differs from its byte");
  }
  // Tiles run down each column, then on to the next column.
  for (size_t column = 0; column < kColumns; ++column) {
    for (size_t row = 0; row < kRows; ++row) {
      FUZZ_CHECK(map.tiles[TileIndex(static_cast<int>(column), static_cast<int>(row))] ==
                     record[11 + column * kRows + row],
                 "a tile differs from its byte");
    }
  }
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
}

bool SameMaps(const MapList& a, const MapList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    uint8_t left[kRecord], right[kRecord];
    EncodeMapRecord(*a[i], left);
    EncodeMapRecord(*b[i], right);
    if (std::memcmp(left, right, kRecord) != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Saves in place keep their journal in the scratch folder, not the user's.
  setenv("XDG_STATE_HOME", ScratchDir(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteScratchFile("maps.dat", data, size);
  MapList maps;
  maps.push_back(std::make_unique<MapRecord>());  // replaced by the read
  MapsFileDamage damage;
  FUZZ_CHECK(ReadMaps(maps, path.c_str(), &damage), "a readable file was refused");

  const size_t promised = size == 0 ? 0 : data[0];
  const size_t complete = size == 0 ? 0 : (size - 1) / kRecord;
  const size_t expected = promised < complete ? promised : complete;
  FUZZ_CHECK(maps.size() == expected, "not exactly the complete records were read");
  FUZZ_CHECK(damage.mapsCounted == static_cast<int>(promised), "the count read is not byte 0");
  FUZZ_CHECK(damage.mapsRead == static_cast<int>(expected), "the damage report miscounts");
  FUZZ_CHECK(damage.bytesAfter == (promised <= complete && size > 1 + promised * kRecord),
             "the damage report is wrong about bytes after the maps");

  for (size_t i = 0; i < maps.size(); ++i) {
    const uint8_t* record = data + 1 + i * kRecord;
    CheckAgainstRecord(*maps[i], record);
    // Unpacked to text and packed again: the same record.
    const std::string text = FormatMapText(*maps[i], "map");
    MapRecord parsed;
    std::string error;
    FUZZ_CHECK(ParseMapText(text, "map", parsed, error), "a map's own text does not parse");
    uint8_t packed[kRecord];
    EncodeMapRecord(parsed, packed);
    FUZZ_CHECK(std::memcmp(packed, record, kRecord) == 0, "unpack then pack changed a record");
  }

  const std::vector<uint8_t> encoded = EncodeMaps(maps);
  FUZZ_CHECK(encoded.size() == 1 + expected * kRecord, "the maps did not re-encode");
  FUZZ_CHECK(encoded[0] == expected, "the count byte is not the number of maps");
  FUZZ_CHECK(expected == 0 || std::memcmp(encoded.data() + 1, data + 1, encoded.size() - 1) == 0,
             "the records re-encode to other bytes");

  // Written back over the damaged file itself, by rename; then over a file
  // of two names, in place. Each time the file holds the encoding, and
  // reading it gives the same maps.
  const std::string twoNames = std::string(ScratchDir()) + "/linked.dat";
  const std::string secondName = std::string(ScratchDir()) + "/second-name.dat";
  unlink(twoNames.c_str());
  unlink(secondName.c_str());
  WriteScratchFile("linked.dat", data, size);
  FUZZ_CHECK(link(twoNames.c_str(), secondName.c_str()) == 0, "no second name for the file");
  for (const std::string& saved : {path, twoNames}) {
    SaveError why;
    FUZZ_CHECK(WriteMaps(maps, saved.c_str(), &why), why.detail.c_str());
    FUZZ_CHECK(FileBytes(saved) == encoded, "the saved file differs from the encoding");
    MapList again;
    FUZZ_CHECK(ReadMaps(again, saved.c_str()), "the saved file cannot be read");
    FUZZ_CHECK(SameMaps(maps, again), "the saved file reads back to other maps");
  }
  FUZZ_CHECK(FileBytes(secondName) == encoded, "the file's other name does not see the save");
  return 0;
}
