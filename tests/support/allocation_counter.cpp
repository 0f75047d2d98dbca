/*
 * Counts global operator new calls made between StartCountingAllocations and
 * StopCountingAllocations; the replacement new and both deletes use malloc and free directly.
 */
#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void StartCountingAllocations() {
  allocations = 0;
  counting = true;
}

long StopCountingAllocations() {
  counting = false;
  return allocations;
}

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  // Zero-byte requests ask malloc for one byte, so a null result always means failure and throws.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
