// The text form of a map, from both sides: any text that parses formats to a
// text that parses to the same map and formats back to itself; any map (here
// made of the input's bytes) formats to a text that parses back to it.
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "game/world/levels_file.h"
#include "tools/levels/map_text.h"

namespace {

bool SameMap(const MapRecord& a, const MapRecord& b) {
  uint8_t x[kMapRecordBytes], y[kMapRecordBytes];
  EncodeMapRecord(a, x);
  EncodeMapRecord(b, y);
  return std::memcmp(x, y, sizeof x) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  MapRecord map;
  std::string error;
  if (ParseMapText(text, "fuzz.map", map, error)) {
    const std::string formatted = FormatMapText(map, "a title");
    MapRecord again;
    FUZZ_CHECK(ParseMapText(formatted, "formatted.map", again, error),
               "a formatted map does not parse");
    FUZZ_CHECK(SameMap(map, again), "a formatted map parses to another map");
    FUZZ_CHECK(FormatMapText(again, "a title") == formatted, "formatting is not stable");
  } else {
    FUZZ_CHECK(error.rfind("fuzz.map:", 0) == 0, "an error does not name the file");
  }

  // The input's bytes as one record, repeated to fill it.
  if (size > 0) {
    uint8_t record[kMapRecordBytes];
    for (int i = 0; i < kMapRecordBytes; ++i) record[i] = data[i % size];
    MapRecord raw;
    DecodeMapRecord(record, raw);
    MapRecord parsed;
    FUZZ_CHECK(ParseMapText(FormatMapText(raw, ""), "raw.map", parsed, error),
               "the text form of a record does not parse");
    FUZZ_CHECK(SameMap(raw, parsed), "a record does not survive its text form");
  }
  return 0;
}
