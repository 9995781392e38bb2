// Replaces the global operator new of the bench binary with one that counts per thread.
#include "alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {

// Each thread has its own counter, so counting needs no lock, and allocations made on other
// threads stay out of the result. It starts from a constant, so an allocation that runs before
// main can already use it.
thread_local std::uint64_t allocations = 0;

// Counts the call once, before the first attempt, so retries add nothing and a failed call still
// counts. When malloc fails, the installed new handler gets a chance to free memory and the loop
// tries again; it ends with a block, with bad_alloc if no handler is set, or with whatever the
// handler throws.
void* Allocate(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which the loop would take for lack of memory.
  if (size == 0) size = 1;
  for (;;) {
    if (void* block = std::malloc(size)) return block;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  ++allocations;
  const auto align = static_cast<std::size_t>(alignment);
  // Rounds the size up to a multiple of the alignment: 100 bytes at alignment 64 become (100 + 63)
  // / 64 * 64 = 128. Size 0 stays 0 here, so the call below asks for one full alignment unit
  // instead.
  const std::size_t rounded = (size + align - 1) / align * align;
  if (void* block = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // Nothing may leave a noexcept function, so bad_alloc and anything a new handler throws both
  // become null.
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
// Memory from malloc and from aligned_alloc is released by the same free, so every form of delete
// can ignore the size and alignment it is given.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }

namespace bench {

std::uint64_t AllocationCount() { return allocations; }

void ReportAllocationsPerCall(benchmark::State& state, std::uint64_t start) {
  // One iteration counts as one call: 3000 allocations over 1000 iterations report 3. The start
  // value must come from the same thread, and whatever is allocated between taking it and the loop
  // is counted too. With no iterations the result is 0, which avoids a division by zero.
  const auto calls = static_cast<double>(state.iterations());
  state.counters["allocs/call"] = calls == 0 ? 0 : static_cast<double>(allocations - start) / calls;
}

}  // namespace bench
