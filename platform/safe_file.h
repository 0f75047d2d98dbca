// Writing the user's files so that a failed or interrupted save never
// destroys the previous one: a temporary file beside it, every write and the
// close checked, then a rename over the old file.
#pragma once

#include <cstddef>

bool WriteFileSafely(const char* path, const void* data, std::size_t size);
