/*
 * Parses XPM3 picture text into a Picture of RGB565 pixels. ParseXpm first uses ExtractStrings to
 * pull every C string literal out of the file, passing over the C declaration and block comments.
 * It then reads the values line, builds a palette from the colour lines with ParseColourLine and
 * ParseHexColour, and maps each pixel row through that palette. The first failure ends the parse
 * with a single "name:line: message" in *error. ReadXpmFile only loads the bytes and hands them to
 * ParseXpm.
 */
#include "assets/compiler/xpm_reader.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Upper bounds on width, height and pixel key length, which keep the pixel buffer and the
// row-length arithmetic small.
constexpr int kMaxSide = 4096;
constexpr int kMaxCharsPerPixel = 4;

// The contents of one string literal, with the line its opening quote is on.
struct XpmString {
  std::string text;
  int line;
};

std::string At(const std::string& name, int line) {
  return name + ":" + std::to_string(line) + ": ";
}

// Collects the C string literals in order, skipping comments and the C
// declaration around them.
bool ExtractStrings(const std::string& text, const std::string& name,
                    std::vector<XpmString>* strings, std::string* error) {
  // Scans byte by byte: each newline advances the line counter, block comments are skipped whole,
  // string literals are collected, and any other byte is passed over.
  int line = 1;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      const int start = line;
      i += 2;
      while (i + 1 < n && !(text[i] == '*' && text[i + 1] == '/')) {
        if (text[i] == '\n') ++line;
        ++i;
      }
      if (i + 1 >= n) {
        *error = At(name, start) + "comment is not closed";
        return false;
      }
      i += 2;
    } else if (c == '"') {
      XpmString s{std::string(), line};
      ++i;
      while (i < n && text[i] != '"') {
        if (text[i] == '\n') {
          *error = At(name, s.line) + "string is not closed on its line";
          return false;
        }
        // A backslash keeps the next character as it is, so \" adds a quote without ending the
        // string; escapes are not translated.
        if (text[i] == '\\' && i + 1 < n) ++i;
        s.text += text[i];
        ++i;
      }
      if (i >= n) {
        *error = At(name, s.line) + "string is not closed";
        return false;
      }
      ++i;
      strings->push_back(s);
    } else {
      ++i;
    }
  }
  return true;
}

bool ParseHexColour(const std::string& value, uint16_t* colour) {
  // Only the seven-character form is accepted: "#FF8000" gives channels 255, 128 and 0, which
  // ToRgb565 packs to 0xFC00.
  if (value.size() != 7 || value[0] != '#') return false;
  unsigned channels[3];
  for (int k = 0; k < 3; ++k) {
    unsigned v = 0;
    for (int d = 0; d < 2; ++d) {
      const char h = value[1 + 2 * k + d];
      if (!std::isxdigit(static_cast<unsigned char>(h))) return false;
      v = v * 16 +
          static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(h))
                                    ? h - '0'
                                    : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
    }
    channels[k] = v;
  }
  *colour = ToRgb565(channels[0], channels[1], channels[2]);
  return true;
}

// The XPM colour-context keys; any one of them ends the value of the key before it.
bool IsColourKey(const std::string& token) {
  return token == "c" || token == "m" || token == "g" || token == "g4" || token == "s";
}

// A colour line is the pixel characters followed by key/value pairs; only
// the colour ("c") value is used.
bool ParseColourLine(const XpmString& s, int charsPerPixel, const std::string& name,
                     std::string* key, uint16_t* colour, std::string* error) {
  // The pixel key is the first charsPerPixel characters taken as they are, so it may contain
  // spaces; ". c #000000" with one character per pixel has key "." and tokens "c" and "#000000".
  if (static_cast<int>(s.text.size()) < charsPerPixel) {
    *error = At(name, s.line) + "colour line is shorter than the pixel characters";
    return false;
  }
  *key = s.text.substr(0, static_cast<size_t>(charsPerPixel));
  std::istringstream rest(s.text.substr(static_cast<size_t>(charsPerPixel)));
  std::vector<std::string> tokens;
  for (std::string t; rest >> t;) tokens.push_back(t);
  std::string value;
  bool found = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i] != "c") continue;
    found = true;
    // A value may span several words, such as "light blue"; they are joined with single spaces and
    // then rejected below unless they form #RRGGBB.
    for (size_t j = i + 1; j < tokens.size() && !IsColourKey(tokens[j]); ++j) {
      if (!value.empty()) value += ' ';
      value += tokens[j];
    }
    break;
  }
  if (!found || value.empty()) {
    *error = At(name, s.line) + "colour of '" + *key + "' has no c (colour) value";
    return false;
  }
  std::string lower = value;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // None is a valid XPM colour, so it gets its own message rather than the generic format error.
  if (lower == "none") {
    *error = At(name, s.line) + "colour of '" + *key +
             "' is None (transparent); images are opaque, use a colour such as #000000";
    return false;
  }
  if (!ParseHexColour(value, colour)) {
    *error = At(name, s.line) + "colour \"" + value + "\" of '" + *key + "' is not #RRGGBB";
    return false;
  }
  return true;
}

}  // namespace

uint16_t ToRgb565(unsigned red, unsigned green, unsigned blue) {
  // Keeps the top 5, 6 and 5 bits: red goes in bits 11..15, green in bits 5..10 and blue in bits
  // 0..4.
  return static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

bool ParseXpm(const std::string& text, const std::string& name, Picture* picture,
              std::string* error) {
  size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  if (text.compare(start, 9, "/* XPM */") != 0) {
    *error = At(name, 1) + "not an XPM3 file (it must begin with /* XPM */)";
    return false;
  }
  std::vector<XpmString> strings;
  if (!ExtractStrings(text, name, &strings, error)) return false;
  if (strings.empty()) {
    *error = At(name, 1) + "no values line";
    return false;
  }

  const XpmString& values = strings[0];
  std::istringstream in(values.text);
  long width = 0, height = 0, colours = 0, charsPerPixel = 0;
  if (!(in >> width >> height >> colours >> charsPerPixel)) {
    *error = At(name, values.line) + "values line must be \"WIDTH HEIGHT COLOURS CHARS\"";
    return false;
  }
  std::vector<std::string> extras;
  for (std::string t; in >> t;) extras.push_back(t);
  // A trailing XPMEXT token allows extension strings after the pixel rows; they are never read.
  const bool hasExtensions = !extras.empty() && extras.back() == "XPMEXT";
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    *error = At(name, values.line) + "size " + std::to_string(width) + "x" +
             std::to_string(height) + " is out of range";
    return false;
  }
  if (charsPerPixel < 1 || charsPerPixel > kMaxCharsPerPixel) {
    *error = At(name, values.line) + "characters per pixel must be 1.." +
             std::to_string(kMaxCharsPerPixel);
    return false;
  }
  if (colours < 1 || colours > 65536) {
    *error = At(name, values.line) + "colour count must be 1..65536";
    return false;
  }
  const int cpp = static_cast<int>(charsPerPixel);
  // strings[0] is the values line, the next `colours` strings are the palette, and the pixel rows
  // follow them.
  const size_t firstRow = 1 + static_cast<size_t>(colours);
  // strings is not empty at this point, so strings.back() names the last line that was read.
  if (strings.size() < firstRow) {
    *error = At(name, strings.back().line) + "file ends inside the colour lines (" +
             std::to_string(colours) + " expected)";
    return false;
  }

  std::map<std::string, uint16_t> palette;
  for (size_t i = 1; i < firstRow; ++i) {
    std::string key;
    uint16_t colour = 0;
    if (!ParseColourLine(strings[i], cpp, name, &key, &colour, error)) return false;
    // emplace does nothing when the key exists, so a repeated pixel key is an error and cannot
    // replace the first colour.
    if (!palette.emplace(key, colour).second) {
      *error = At(name, strings[i].line) + "pixel characters '" + key + "' are defined twice";
      return false;
    }
  }

  const size_t rows = static_cast<size_t>(height);
  if (strings.size() < firstRow + rows) {
    *error = At(name, strings.back().line) + "file has " +
             std::to_string(strings.size() - firstRow) + " pixel rows, " + std::to_string(height) +
             " expected";
    return false;
  }
  if (strings.size() > firstRow + rows && !hasExtensions) {
    *error = At(name, strings[firstRow + rows].line) + "more pixel rows than the height " +
             std::to_string(height);
    return false;
  }

  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(height);
  picture->pixels.assign(static_cast<size_t>(width) * rows, 0);
  for (size_t r = 0; r < rows; ++r) {
    const XpmString& row = strings[firstRow + r];
    // A row must be exactly width * cpp characters; with 2 characters per pixel and width 8 that
    // is 16.
    if (row.text.size() != static_cast<size_t>(width * cpp)) {
      *error = At(name, row.line) + "pixel row has " +
               std::to_string(row.text.size() / static_cast<size_t>(cpp)) + " pixels, " +
               std::to_string(width) + " expected";
      return false;
    }
    for (long x = 0; x < width; ++x) {
      const std::string key =
          row.text.substr(static_cast<size_t>(x * cpp), static_cast<size_t>(cpp));
      const auto found = palette.find(key);
      if (found == palette.end()) {
        *error =
            At(name, row.line) + "pixel " + std::to_string(x) + " uses undefined '" + key + "'";
        return false;
      }
      picture->pixels[r * static_cast<size_t>(width) + static_cast<size_t>(x)] = found->second;
    }
  }
  return true;
}

// Binary mode passes the bytes through unchanged; lines are counted only on '\n' in
// ExtractStrings.
bool ReadXpmFile(const std::string& path, Picture* picture, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) {
    *error = path + ": cannot be read";
    return false;
  }
  return ParseXpm(text.str(), path, picture, error);
}
