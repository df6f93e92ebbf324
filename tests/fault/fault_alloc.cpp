#include "tests/fault/fault_alloc.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// The C library's own malloc and free, behind the --wrap of the link: the
// allocators here take their memory from them, so that only the library's
// calls go through the failing malloc below.
extern "C" void* __real_malloc(size_t size);
extern "C" void __real_free(void* p);

namespace kx_fault {
namespace {

// The test runs the allocators from one thread only; plain globals suffice
// and keep the allocators themselves free of allocation.
Allocator g_armed = Allocator::kNew;
bool g_isArmed = false;
long g_countdown = 0;
bool g_fired = false;
long g_live[3] = {0, 0, 0};

// True when this call of `a` is to fail.
bool Fail(Allocator a) {
  if (!g_isArmed || g_armed != a || g_fired) return false;
  if (g_countdown-- > 0) return false;
  g_fired = true;
  return true;
}

// ib_util_malloc's blocks carry a header with a mark and their size, so that
// TakeResult knows one of ours and where its last byte is.
constexpr uint64_t kMark = 0x6B785F7265737574;  // "kx_resut"
struct alignas(16) Header {
  uint64_t mark;
  uint64_t size;
};

}  // namespace

const char* Name(Allocator a) {
  switch (a) {
    case Allocator::kNew: return "operator new";
    case Allocator::kIbUtil: return "ib_util_malloc";
    case Allocator::kMalloc: return "malloc";
  }
  return "?";
}

void Arm(Allocator a, std::optional<long> k) {
  g_armed = a;
  g_isArmed = k.has_value();
  g_countdown = k.value_or(0);
  g_fired = false;
}

void Disarm() { g_isArmed = false; }
bool Fired() { return g_fired; }
long LiveBlocks(Allocator a) { return g_live[static_cast<int>(a)]; }

std::string TakeResult(char* block) {
  if (!block) return "null";
  auto* h = reinterpret_cast<Header*>(block) - 1;
  if (h->mark != kMark || h->size == 0 || block[h->size - 1] != '\0') {
    std::fprintf(stderr, "a result that is no Result string of ib_util_malloc\n");
    std::abort();
  }
  std::string text = "text:" + std::string(block, h->size - 1);
  h->mark = 0;
  __real_free(h);
  --g_live[static_cast<int>(Allocator::kIbUtil)];
  return text;
}

}  // namespace kx_fault

using kx_fault::Allocator;

extern "C" void* ib_util_malloc(long size) {
  if (kx_fault::Fail(Allocator::kIbUtil) || size <= 0) return nullptr;
  auto* h = static_cast<kx_fault::Header*>(__real_malloc(sizeof(kx_fault::Header) + static_cast<size_t>(size)));
  if (!h) return nullptr;
  h->mark = kx_fault::kMark;
  h->size = static_cast<uint64_t>(size);
  ++kx_fault::g_live[static_cast<int>(Allocator::kIbUtil)];
  return h + 1;
}

// The library's own malloc and free calls (and those of the test's other
// objects, which are balanced around every measured call).
extern "C" void* __wrap_malloc(size_t size) {
  if (kx_fault::Fail(Allocator::kMalloc)) return nullptr;
  void* p = __real_malloc(size);
  if (p) ++kx_fault::g_live[static_cast<int>(Allocator::kMalloc)];
  return p;
}

extern "C" void __wrap_free(void* p) {
  if (p) --kx_fault::g_live[static_cast<int>(Allocator::kMalloc)];
  __real_free(p);
}

// ---------------------------------------------------------------------------
// The working allocator.

namespace {

void* NewBlock(size_t size) {
  if (kx_fault::Fail(Allocator::kNew)) throw std::bad_alloc();
  void* p = __real_malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  ++kx_fault::g_live[static_cast<int>(Allocator::kNew)];
  return p;
}

void* NewAligned(size_t size, std::align_val_t align) {
  if (kx_fault::Fail(Allocator::kNew)) throw std::bad_alloc();
  const auto a = static_cast<size_t>(align);
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
  if (!p) throw std::bad_alloc();
  ++kx_fault::g_live[static_cast<int>(Allocator::kNew)];
  return p;
}

void DeleteBlock(void* p) noexcept {
  if (!p) return;
  --kx_fault::g_live[static_cast<int>(Allocator::kNew)];
  __real_free(p);
}

}  // namespace

void* operator new(size_t size) { return NewBlock(size); }
void* operator new[](size_t size) { return NewBlock(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return NewBlock(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return NewBlock(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(size_t size, std::align_val_t a) { return NewAligned(size, a); }
void* operator new[](size_t size, std::align_val_t a) { return NewAligned(size, a); }
void operator delete(void* p) noexcept { DeleteBlock(p); }
void operator delete[](void* p) noexcept { DeleteBlock(p); }
void operator delete(void* p, size_t) noexcept { DeleteBlock(p); }
void operator delete[](void* p, size_t) noexcept { DeleteBlock(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { DeleteBlock(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { DeleteBlock(p); }
void operator delete(void* p, std::align_val_t) noexcept { DeleteBlock(p); }
void operator delete[](void* p, std::align_val_t) noexcept { DeleteBlock(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { DeleteBlock(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { DeleteBlock(p); }
