#include "platform/png_writer.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The whole PNG is encoded into memory first, so the file itself is written
// in one checked step and libpng's longjmp never crosses an open file.
void AppendToBuffer(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// Bit replication maps 0 to 0 and the top value to 255, so full white stays
// white and a round trip back to RGB565 by truncation is exact.
void ExpandRow(const uint16_t* in, int width, unsigned char* out) {
  for (int x = 0; x < width; ++x) {
    const unsigned v = in[x];
    const unsigned r = (v >> 11) & 0x1F;
    const unsigned g = (v >> 5) & 0x3F;
    const unsigned b = v & 0x1F;
    out[3 * x] = static_cast<unsigned char>((r << 3) | (r >> 2));
    out[3 * x + 1] = static_cast<unsigned char>((g << 2) | (g >> 4));
    out[3 * x + 2] = static_cast<unsigned char>((b << 3) | (b >> 2));
  }
}

void ExpandRow(const uint32_t* in, int width, unsigned char* out) {
  for (int x = 0; x < width; ++x) {
    out[4 * x] = static_cast<unsigned char>(in[x] >> 16);
    out[4 * x + 1] = static_cast<unsigned char>(in[x] >> 8);
    out[4 * x + 2] = static_cast<unsigned char>(in[x]);
    out[4 * x + 3] = static_cast<unsigned char>(in[x] >> 24);
  }
}

template <typename Pixel>
bool EncodePng(int width, int height, const Pixel* pixels, std::vector<unsigned char>* out) {
  constexpr bool kAlpha = sizeof(Pixel) == 4;
  constexpr int kChannels = kAlpha ? 4 : 3;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Declared before setjmp so a longjmp back here does not skip its
  // destructor; only its contents change after setjmp.
  std::vector<unsigned char> row(static_cast<size_t>(width) * kChannels);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendToBuffer, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               kAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    ExpandRow(pixels + static_cast<size_t>(y) * static_cast<size_t>(width), width, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteEncoded(const char* path, const std::vector<unsigned char>& encoded) {
  std::string temp = std::string(path) + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, encoded.data(), encoded.size());
  // mkstemp creates the file private to its owner; a picture is not secret.
  if (ok) ok = fchmod(fd, 0644) == 0;
  if (close(fd) != 0) ok = false;
  if (ok) ok = std::rename(temp.c_str(), path) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

template <typename Pixel>
bool WritePicture(const char* path, int width, int height, const Pixel* pixels) {
  if (path == nullptr || pixels == nullptr || width <= 0 || height <= 0) return false;
  std::vector<unsigned char> encoded;
  return EncodePng(width, height, pixels, &encoded) && WriteEncoded(path, encoded);
}

}  // namespace

bool WritePng(const char* path, int width, int height, const uint16_t* pixels) {
  return WritePicture(path, width, height, pixels);
}

bool WritePngArgb(const char* path, int width, int height, const uint32_t* pixels) {
  return WritePicture(path, width, height, pixels);
}

bool PngAvailable() {
  return true;
}
