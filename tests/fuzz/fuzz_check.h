// What every fuzz target shares: the libFuzzer entry points, and a property
// check that turns a broken promise into a crash the fuzzer keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

#define FUZZ_CHECK(condition, what)                                                          \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "fuzz property failed at %s:%d: %s\n", __FILE__, __LINE__, what); \
      std::abort();                                                                          \
    }                                                                                        \
  } while (0)

// A fresh directory of this process for the files a target hands to the code
// under test; made once, emptied by EmptyScratchDir.
const char* ScratchDir();
void EmptyScratchDir();
// Writes `size` bytes to `name` inside the scratch directory; returns the path.
std::string WriteScratchFile(const char* name, const uint8_t* data, size_t size);
