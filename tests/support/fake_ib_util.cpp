/*
 * Hands out malloc blocks while recording the size of each, so that Take can later check the last
 * byte and free the block. One mutex guards both the size table and the failure countdown. A block
 * leaves the table only through Take, so one released with plain free still counts as live.
 */
#include "tests/support/fake_ib_util.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

std::mutex g_mutex;
std::unordered_map<void*, size_t> g_sizes;
std::atomic<long> g_calls{0};
std::optional<long> g_failAfter;

}  // namespace

extern "C" void* ib_util_malloc(long size) {
  g_calls.fetch_add(1);
  std::lock_guard<std::mutex> lock(g_mutex);
  // With k = 2, two calls count down to 0, the third returns null and clears the switch, and the
  // fourth is served normally.
  if (g_failAfter) {
    if (*g_failAfter == 0) {
      g_failAfter.reset();
      return nullptr;
    }
    --*g_failAfter;
  }
  if (size <= 0) return nullptr;
  void* p = std::malloc(static_cast<size_t>(size));
  if (p) g_sizes[p] = static_cast<size_t>(size);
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
    if (it == g_sizes.end()) std::abort();  // not a block of ours: a fault in the library
    size = it->second;
    g_sizes.erase(it);
  }
  // size is at least 1, since smaller requests are never recorded, so size - 1 cannot wrap.
  r.bytes.assign(block, size - 1);
  r.terminated = block[size - 1] == '\0';
  std::free(block);
  return r;
}

}  // namespace kx_test
