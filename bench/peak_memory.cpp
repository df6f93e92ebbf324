// The bench binary's replacement of operator new and delete: malloc and
// free, and while a measurement is on, the bytes held and their peak.  Sizes
// are taken from the block (malloc_usable_size), so a delete without a size
// counts right too.  Only one thread measures at a time.
#include "bench/peak_memory.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long long> g_held{0};
std::atomic<long long> g_peak{0};

void* Allocate(size_t size) noexcept {
  void* p = std::malloc(size ? size : 1);
  if (p != nullptr && g_counting.load(std::memory_order_relaxed)) {
    const long long held = g_held.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                           static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load();
    while (held > peak && !g_peak.compare_exchange_weak(peak, held)) {
    }
  }
  return p;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  if (g_counting.load(std::memory_order_relaxed)) g_held.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
  std::free(p);
}

}  // namespace

namespace kx_bench {

void StartCountingNew() {
  g_held = 0;
  g_peak = 0;
  g_counting = true;
}

size_t StopCountingNew() {
  g_counting = false;
  return static_cast<size_t>(g_peak.load());
}

}  // namespace kx_bench

void* operator new(size_t size) {
  void* p = Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) {
  void* p = Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
