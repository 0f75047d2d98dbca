/*
 * Loads a PNG through libpng's simplified API, converting whatever format the file stores into
 * 8-bit RGB rows, and narrows a read-back pixel to RGB565.
 */
#include "assets/png_reader.h"

#include <png.h>

#include <cstring>

bool ReadPng(const std::string& path, PngPicture* picture) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Checked before the next line overwrites format with the requested output layout.
  picture->fileIsRgb8 = image.format == PNG_FORMAT_RGB;
  image.format = PNG_FORMAT_RGB;
  picture->width = static_cast<int>(image.width);
  picture->height = static_cast<int>(image.height);
  picture->rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

uint16_t Rgb565At(const PngPicture& picture, int x, int y) {
  const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
  // Truncation keeps each channel's top bits, e.g. red 0xFF becomes 31.
  return static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
}
