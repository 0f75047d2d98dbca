// The PNG writer of a build without the PNG library: nothing can be written.
#include <cerrno>

#include "platform/png_writer.h"

bool WritePng(const char* /*path*/, int /*width*/, int /*height*/, const uint16_t* /*pixels*/) {
  errno = ENOSYS;
  return false;
}

bool WritePngArgb(const char* /*path*/, int /*width*/, int /*height*/, const uint32_t* /*pixels*/) {
  errno = ENOSYS;
  return false;
}

bool PngAvailable() {
  return false;
}
