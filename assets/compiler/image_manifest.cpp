/*
 * Reads a line-based image manifest, checks each entry against the fixed size its image indices
 * require, and cuts the named XPM strips into one Picture per index. ReadEntries handles syntax,
 * turning each non-blank line into an Entry or an error. CompileImageSources then checks ranges,
 * duplicates and sizes, loads each strip through ReadXpmFile and copies its cells out. Errors are
 * collected instead of stopping at the first one, so one run reports every problem in the manifest
 * and its files.
 */
#include "assets/compiler/image_manifest.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace {

// One parsed manifest line: the inclusive index range first..last, the size of one picture, the
// file name, and the 1-based manifest line used in later messages.
struct Entry {
  int first;
  int last;
  int width;
  int height;
  std::string file;
  int line;
};

// Prefix in the "file:line: " form that every manifest error uses.
std::string At(const std::string& name, int line) {
  return name + ":" + std::to_string(line) + ": ";
}

bool ParseIndex(const std::string& text, int* value) {
  // At most four digits, so the value stays within 0..9999 and cannot overflow; signs, spaces and
  // empty text are rejected.
  if (text.empty() || text.size() > 4) return false;
  int v = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

bool ParseIndices(const std::string& text, int* first, int* last) {
  // "7" gives first = last = 7 and "3..5" gives 3 and 5; the caller checks that the bounds are in
  // order.
  const size_t dots = text.find("..");
  if (dots == std::string::npos) {
    if (!ParseIndex(text, first)) return false;
    *last = *first;
    return true;
  }
  return ParseIndex(text.substr(0, dots), first) && ParseIndex(text.substr(dots + 2), last);
}

bool ParseSize(const std::string& text, int* width, int* height) {
  // "8x2" splits at the first 'x' into width 8 and height 2; both must be positive, so "0x8"
  // fails.
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseIndex(text.substr(0, x), width) && ParseIndex(text.substr(x + 1), height) &&
         *width > 0 && *height > 0;
}

// Files are plain names in the manifest's folder: nothing can point the
// compiler elsewhere.
bool IsPlainFileName(const std::string& name) {
  // A leading '.' rules out "." and ".." as well as hidden names, and '/' is not an allowed
  // character, so no name can leave the folder.
  if (name.empty() || name[0] == '.') return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') {
      return false;
    }
  }
  return true;
}

// Keeps the trailing slash so the result can be put directly in front of a file name; a path with
// no slash yields an empty folder, the current directory.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Returns false only when the manifest itself cannot be read; a bad line adds an error and is
// skipped, so later lines are still checked.
bool ReadEntries(const std::string& manifestPath, std::vector<Entry>* entries,
                 std::vector<std::string>* errors) {
  std::ifstream file(manifestPath);
  if (!file) {
    errors->push_back(manifestPath + ": cannot be read");
    return false;
  }
  std::string text;
  int line = 0;
  while (std::getline(file, text)) {
    ++line;
    const size_t hash = text.find('#');
    // Everything from '#' on is a comment, so no field can contain '#'.
    if (hash != std::string::npos) text.erase(hash);
    std::istringstream in(text);
    std::vector<std::string> fields;
    for (std::string f; in >> f;) fields.push_back(f);
    // Blank and comment-only lines are skipped but still counted, so line numbers match the file.
    if (fields.empty()) continue;
    if (fields.size() != 3) {
      errors->push_back(At(manifestPath, line) + "expected \"INDICES SIZE FILE\"");
      continue;
    }
    Entry e{0, 0, 0, 0, fields[2], line};
    if (!ParseIndices(fields[0], &e.first, &e.last) || e.last < e.first) {
      errors->push_back(At(manifestPath, line) + "indices \"" + fields[0] +
                        "\" are not INDEX or FIRST..LAST");
      continue;
    }
    if (!ParseSize(fields[1], &e.width, &e.height)) {
      errors->push_back(At(manifestPath, line) + "size \"" + fields[1] + "\" is not WIDTHxHEIGHT");
      continue;
    }
    if (!IsPlainFileName(e.file)) {
      errors->push_back(At(manifestPath, line) + "file \"" + e.file +
                        "\" must be a plain name in the manifest's folder");
      continue;
    }
    entries->push_back(e);
  }
  // getline stopping at end-of-file is normal; only a stream error means the read was cut short.
  if (file.bad()) {
    errors->push_back(manifestPath + ": cannot be read");
    return false;
  }
  return true;
}

}  // namespace

// Image 0 and image 2 are 8x2, image 1 and image 3 are 2x8, image 4 is 320x240, and every other
// index is 8x8.
void RequiredImageSize(int index, int* width, int* height) {
  if (index == 0 || index == 2) {
    *width = 8;
    *height = 2;
  } else if (index == 1 || index == 3) {
    *width = 2;
    *height = 8;
  } else if (index == 4) {
    *width = 320;
    *height = 240;
  } else {
    *width = 8;
    *height = 8;
  }
}

bool CompileImageSources(const std::string& manifestPath, std::vector<Picture>* images,
                         std::vector<std::string>* errors) {
  // errors may already hold earlier messages, so success means this call added none.
  const size_t errorsBefore = errors->size();
  std::vector<Entry> entries;
  if (!ReadEntries(manifestPath, &entries, errors)) return false;

  images->assign(kManifestImageCount, Picture());
  // Holds the manifest line that claimed each index; manifest lines count from 1, so 0 means not
  // yet listed.
  std::vector<int> listedAt(kManifestImageCount, 0);
  const std::string folder = FolderOf(manifestPath);
  for (const Entry& e : entries) {
    bool entryOk = true;
    for (int index = e.first; index <= e.last; ++index) {
      // Indices rise through the range, so once one is past the end the rest are too; hence break
      // rather than continue.
      if (index >= kManifestImageCount) {
        errors->push_back(At(manifestPath, e.line) + "image " + std::to_string(index) +
                          " does not exist (indices are 0.." +
                          std::to_string(kManifestImageCount - 1) + ")");
        entryOk = false;
        break;
      }
      // A duplicate keeps the first claim and fails this entry, but the loop goes on to report
      // other problems in the range.
      if (listedAt[static_cast<size_t>(index)] != 0) {
        errors->push_back(At(manifestPath, e.line) + "image " + std::to_string(index) +
                          " is already listed on line " +
                          std::to_string(listedAt[static_cast<size_t>(index)]));
        entryOk = false;
        continue;
      }
      listedAt[static_cast<size_t>(index)] = e.line;
      int width = 0, height = 0;
      RequiredImageSize(index, &width, &height);
      if (width != e.width || height != e.height) {
        errors->push_back(At(manifestPath, e.line) + "image " + std::to_string(index) +
                          " must be " + SizeText(width, height) + ", not " +
                          SizeText(e.width, e.height));
        entryOk = false;
      }
    }
    // A failed entry's file is not read, but the indices it claimed stay marked, so they are not
    // also reported as unlisted.
    if (!entryOk) continue;

    Picture strip;
    std::string error;
    if (!ReadXpmFile(folder + e.file, &strip, &error)) {
      errors->push_back(At(manifestPath, e.line) + error);
      continue;
    }
    const int count = e.last - e.first + 1;
    // Pictures sit side by side, so "5..7 8x8 f.xpm" needs a strip 24 wide and 8 high.
    if (strip.width != e.width * count || strip.height != e.height) {
      errors->push_back(At(manifestPath, e.line) + e.file + " is " +
                        SizeText(strip.width, strip.height) + " but must be " +
                        SizeText(e.width * count, e.height) + " (" + std::to_string(count) +
                        " pictures of " + SizeText(e.width, e.height) + " side by side)");
      continue;
    }
    // Cell k starts at strip column k * width: for k = 1 and width 8, pixel (x, y) comes from
    // strip column 8 + x of row y.
    for (int k = 0; k < count; ++k) {
      Picture& image = (*images)[static_cast<size_t>(e.first + k)];
      image.width = e.width;
      image.height = e.height;
      image.pixels.resize(static_cast<size_t>(e.width * e.height));
      for (int y = 0; y < e.height; ++y) {
        for (int x = 0; x < e.width; ++x) {
          image.pixels[static_cast<size_t>(y * e.width + x)] =
              strip.pixels[static_cast<size_t>(y * strip.width + k * e.width + x)];
        }
      }
    }
  }
  // Every index must be claimed by some line, even a line whose entry failed.
  for (int index = 0; index < kManifestImageCount; ++index) {
    if (listedAt[static_cast<size_t>(index)] == 0) {
      errors->push_back(manifestPath + ": image " + std::to_string(index) + " is not listed");
    }
  }
  return errors->size() == errorsBefore;
}
