// Writes RGB565 pictures as 8-bit RGB PNG files (frame dumps, contact sheets).
#pragma once

#include <cstdint>

// Pixels are width x height RGB565 values, row-major. Returns false when the
// file cannot be written; a failed write leaves no partial file behind.
bool WritePng(const char* path, int width, int height, const uint16_t* pixels);
// The same for 0xAARRGGBB pixels, written as 8-bit RGBA (the icon).
bool WritePngArgb(const char* path, int width, int height, const uint32_t* pixels);

// False in a build without the PNG library (the ARM build of the headless
// programs), where both writers always fail.
bool PngAvailable();
