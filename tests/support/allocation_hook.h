// Replaces the global operator new of a test binary with one that counts the bytes each
// thread requests (testsupport::AllocatedBytes). The library's allocations go through
// it too, since the program's operator new takes precedence over the standard one.
// Include this header in exactly one source of a suite.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>

namespace testsupport {

namespace hook {

inline thread_local std::uint64_t allocatedBytes = 0;

inline void* Allocate(std::size_t size) {
  allocatedBytes += size;
  if (size == 0) size = 1;
  for (;;) {
    if (void* block = std::malloc(size)) return block;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

inline void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  allocatedBytes += size;
  const auto align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = (size + align - 1) / align * align;
  if (void* block = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return block;
  throw std::bad_alloc();
}

}  // namespace hook

std::uint64_t AllocatedBytes() { return hook::allocatedBytes; }

}  // namespace testsupport

void* operator new(std::size_t size) { return testsupport::hook::Allocate(size); }
void* operator new[](std::size_t size) { return testsupport::hook::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return testsupport::hook::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return testsupport::hook::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return testsupport::hook::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return testsupport::hook::AllocateAligned(size, alignment);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
