// A replacement of the global allocation functions for one test executable: it
// counts live allocations and bytes, keeps the peak of live bytes, and can be armed
// to throw std::bad_alloc at the Nth allocation from now (once, or from then on).
// Every source file may include it for the counters; exactly one source file of an
// executable defines ALLOCHOOK_DEFINE_OPERATORS before including it. Everything goes through
// malloc, so the sanitizers still see every block.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace allochook {

struct Counters {
  std::atomic<long long> liveBlocks{0};
  std::atomic<long long> liveBytes{0};
  std::atomic<long long> peakBytes{0};
  std::atomic<long long> allocations{0};
  // Allocations left until the one that fails; zero when nothing is armed.
  std::atomic<long long> untilFailure{0};
  std::atomic<bool> sticky{false};
  std::atomic<bool> failing{false};
  std::atomic<long long> failures{0};
};

inline Counters& State() {
  static Counters counters;
  return counters;
}

inline long long LiveBlocks() { return State().liveBlocks.load(); }
inline long long LiveBytes() { return State().liveBytes.load(); }
inline long long Allocations() { return State().allocations.load(); }

// Restarts the peak at the bytes live now and returns them.
inline long long ResetPeak() {
  const long long now = State().liveBytes.load();
  State().peakBytes.store(now);
  return now;
}
inline long long PeakBytes() { return State().peakBytes.load(); }

// The nth allocation from now fails (n >= 1); with `sticky` every later one fails too.
inline void FailAt(long long n, bool sticky) {
  State().failures.store(0);
  State().failing.store(false);
  State().sticky.store(sticky);
  State().untilFailure.store(n);
}

inline void Disarm() {
  State().untilFailure.store(0);
  State().failing.store(false);
}

// How many allocations were refused since the last FailAt.
inline long long Failures() { return State().failures.load(); }

namespace detail {

// The block's size sits in front of it, padded to keep the alignment of malloc.
constexpr std::size_t kHeader = alignof(std::max_align_t);

inline bool ShouldFail() {
  Counters& s = State();
  if (s.failing.load()) {
    s.failures.fetch_add(1);
    return true;
  }
  const long long left = s.untilFailure.load();
  if (left <= 0) return false;
  if (left == 1) {
    s.untilFailure.store(0);
    s.failures.fetch_add(1);
    if (s.sticky.load()) s.failing.store(true);
    return true;
  }
  s.untilFailure.store(left - 1);
  return false;
}

inline void* Allocate(std::size_t size) noexcept {
  if (ShouldFail()) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<std::size_t*>(block) = size;
  Counters& s = State();
  s.allocations.fetch_add(1);
  s.liveBlocks.fetch_add(1);
  const long long live = s.liveBytes.fetch_add(static_cast<long long>(size)) + size;
  long long peak = s.peakBytes.load();
  while (live > peak && !s.peakBytes.compare_exchange_weak(peak, live)) {
  }
  return block + kHeader;
}

inline void Release(void* pointer) noexcept {
  if (pointer == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  Counters& s = State();
  s.liveBlocks.fetch_sub(1);
  s.liveBytes.fetch_sub(static_cast<long long>(*reinterpret_cast<std::size_t*>(block)));
  std::free(block);
}

}  // namespace detail
}  // namespace allochook

#ifdef ALLOCHOOK_DEFINE_OPERATORS
void* operator new(std::size_t size) {
  void* pointer = allochook::detail::Allocate(size);
  if (pointer == nullptr) throw std::bad_alloc();
  return pointer;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allochook::detail::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allochook::detail::Allocate(size);
}
void operator delete(void* pointer) noexcept { allochook::detail::Release(pointer); }
void operator delete[](void* pointer) noexcept { allochook::detail::Release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { allochook::detail::Release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { allochook::detail::Release(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
  allochook::detail::Release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
  allochook::detail::Release(pointer);
}
#endif  // ALLOCHOOK_DEFINE_OPERATORS
