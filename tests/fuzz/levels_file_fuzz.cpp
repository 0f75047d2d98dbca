// The levels-file reader on any bytes: it reads the complete records the
// count promises, and writing them back gives exactly those bytes.
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "game/world/levels_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScratchDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteScratchFile("maps.dat", data, size);
  MapList maps;
  maps.push_back(std::make_unique<MapRecord>());  // replaced by the read
  FUZZ_CHECK(ReadMaps(maps, path.c_str()), "a readable file was refused");

  const size_t promised = size == 0 ? 0 : data[0];
  const size_t complete = size == 0 ? 0 : (size - 1) / kMapRecordBytes;
  const size_t expected = promised < complete ? promised : complete;
  FUZZ_CHECK(maps.size() == expected, "not exactly the complete records were read");

  const std::vector<uint8_t> encoded = EncodeMaps(maps);
  FUZZ_CHECK(encoded.size() == 1 + expected * kMapRecordBytes, "the maps did not re-encode");
  FUZZ_CHECK(encoded[0] == expected, "the count byte is not the number of maps");
  FUZZ_CHECK(expected == 0 || std::memcmp(encoded.data() + 1, data + 1, encoded.size() - 1) == 0,
             "the records re-encode to other bytes");

  // Saving them and reading the saved file gives the same bytes again.
  const std::string saved = std::string(ScratchDir()) + "/saved.dat";
  FUZZ_CHECK(WriteMaps(maps, saved.c_str()), "the maps could not be saved");
  std::ifstream file(saved, std::ios::binary);
  const std::vector<uint8_t> written((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
  FUZZ_CHECK(written == encoded, "the saved file differs from the encoding");
  return 0;
}
