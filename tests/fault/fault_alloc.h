// The failing allocators of the fault-injection test, in the manner of
// SQLite's malloc tests: each counts its calls and, once armed with k, fails
// the k-th call from then on (k = 0: the next one), and each counts the
// blocks still live, so that a test sees both a failure it caused and any
// block left behind.
//
// Three allocators are under control: the working allocator (the global
// operator new and new[], which throw std::bad_alloc), the server's
// ib_util_malloc (which returns null), and the C malloc that the library
// calls directly (reached through the linker's --wrap=malloc, so only the
// calls of our own objects are seen; it returns null).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kx_fault {

enum class Allocator { kNew, kIbUtil, kMalloc };

const char* Name(Allocator a);

// Makes the k-th call from now of `a` fail (nullopt: no failure).  Only one
// allocator is armed at a time.
void Arm(Allocator a, std::optional<long> k);
void Disarm();
// True when the armed failure has happened since Arm.
bool Fired();

// Blocks live, of each allocator.
long LiveBlocks(Allocator a);

// A Result string from ib_util_malloc as "null" or "text:" and its bytes
// (the block without its terminating NUL), freeing the block; a block that
// is not one of ib_util_malloc's, or lacks its NUL, aborts.
std::string TakeResult(char* block);

}  // namespace kx_fault
