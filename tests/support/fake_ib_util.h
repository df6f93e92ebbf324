// The tests' stand-in for the server's allocator: ib_util_malloc from
// malloc, with a count of calls and a switch that makes it fail.
//
// Each block is followed by a guard of its own that no Result string may
// touch; under ASan the guard is poisoned, so the write that reaches it is
// reported where it happens, and without ASan Take finds it damaged.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kx_test {

// Makes the (k+1)-th call from now fail (k = 0: the next call); nullopt
// turns failures off.
void FailIbUtilMallocAfter(std::optional<long> k);
long IbUtilMallocCalls();
long IbUtilBlocksLive();

// A Result string's text (up to its terminating NUL, found from the size
// that was allocated) as std::string, freeing the block.  The block must
// hold a NUL at its last byte; Take checks that it does.  A block that is
// none of ib_util_malloc's, or whose guard was written, is a fault of the
// library: Take stops the process with a message saying so.
struct ResultBytes {
  bool isNull = false;
  std::string bytes;       // the block without its last byte
  bool terminated = true;  // the last byte was a NUL
  size_t blockSize = 0;    // the size that was asked of ib_util_malloc
};
ResultBytes Take(char* block);

}  // namespace kx_test
