// zv-assetc: the build-time compiler of the built-in assets.
//
//   zv-assetc images MANIFEST -o OUTPUT.cpp
//
// The output is written beside its final name and renamed into place, so a
// failed run never leaves a half-written source for the build to pick up.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/compiler/image_manifest.h"
#include "assets/compiler/image_table_writer.h"
#include "platform/safe_file.h"

namespace {

bool WriteText(const std::string& path, const std::string& text) {
  return WriteFileSafely(path.c_str(), text.data(), text.size());
}

int Usage() {
  std::fprintf(stderr, "usage: zv-assetc images MANIFEST -o OUTPUT.cpp\n");
  return 2;
}

int CompileImages(const std::string& manifest, const std::string& output) {
  std::vector<Picture> images;
  std::vector<std::string> errors;
  if (!CompileImageSources(manifest, &images, &errors)) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    std::fprintf(stderr, "zv-assetc: %zu error(s); %s not written\n", errors.size(),
                 output.c_str());
    return 1;
  }
  const size_t slash = manifest.rfind('/');
  const std::string origin = slash == std::string::npos ? manifest : manifest.substr(slash + 1);
  if (!WriteText(output, ImageTableSource(images, origin))) {
    std::fprintf(stderr, "zv-assetc: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "images") == 0 && std::strcmp(argv[3], "-o") == 0) {
    return CompileImages(argv[2], argv[4]);
  }
  return Usage();
}
