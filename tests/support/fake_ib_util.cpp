#include "tests/support/fake_ib_util.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KX_TEST_ASAN 1
#endif
#ifdef KX_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

std::mutex g_mutex;
std::unordered_map<void*, size_t> g_sizes;
std::atomic<long> g_calls{0};
std::optional<long> g_failAfter;

// The guard behind every block.  A write past the block's end goes through
// its first bytes whatever its length.  Set by one copy and checked by one
// compare, so that the benchmarks, which use this allocator too, pay little
// for it.
constexpr size_t kGuard = 16;
constexpr unsigned char kGuardBytes[kGuard] = {0xA5, 0x5A, 0xC3, 0x3C, 0xA5, 0x5A, 0xC3, 0x3C,
                                               0xA5, 0x5A, 0xC3, 0x3C, 0xA5, 0x5A, 0xC3, 0x3C};

void ArmGuard(unsigned char* guard) {
  std::memcpy(guard, kGuardBytes, kGuard);
#ifdef KX_TEST_ASAN
  ASAN_POISON_MEMORY_REGION(guard, kGuard);
#endif
}

bool GuardIntact(const unsigned char* guard) {
#ifdef KX_TEST_ASAN
  ASAN_UNPOISON_MEMORY_REGION(guard, kGuard);
#endif
  return std::memcmp(guard, kGuardBytes, kGuard) == 0;
}

}  // namespace

extern "C" void* ib_util_malloc(long size) {
  g_calls.fetch_add(1);
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_failAfter) {
    if (*g_failAfter == 0) {
      g_failAfter.reset();
      return nullptr;
    }
    --*g_failAfter;
  }
  if (size <= 0) return nullptr;
  auto* p = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + kGuard));
  if (!p) return nullptr;
  ArmGuard(p + size);
  g_sizes[p] = static_cast<size_t>(size);
  return p;
}

namespace kx_test {

void FailIbUtilMallocAfter(std::optional<long> k) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_failAfter = k;
}

long IbUtilMallocCalls() { return g_calls.load(); }

long IbUtilBlocksLive() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return static_cast<long>(g_sizes.size());
}

ResultBytes Take(char* block) {
  ResultBytes r;
  if (!block) {
    r.isNull = true;
    return r;
  }
  size_t size = 0;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_sizes.find(block);
    if (it == g_sizes.end()) {
      std::fprintf(stderr, "Take: a result that is no block of ib_util_malloc\n");
      std::abort();
    }
    size = it->second;
    g_sizes.erase(it);
  }
  if (!GuardIntact(reinterpret_cast<unsigned char*>(block) + size)) {
    std::fprintf(stderr, "Take: bytes written past the end of a %zu-byte Result string\n", size);
    std::abort();
  }
  r.bytes.assign(block, size - 1);
  r.terminated = block[size - 1] == '\0';
  r.blockSize = size;
  std::free(block);
  return r;
}

}  // namespace kx_test
