// The tests' stand-in for the server's allocator: ib_util_malloc from
// malloc, with a count of calls and a switch that makes it fail.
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
// hold a NUL at its last byte; Take checks that it does.
struct ResultBytes {
  bool isNull = false;
  std::string bytes;       // the block without its last byte
  bool terminated = true;  // the last byte was a NUL
};
ResultBytes Take(char* block);

}  // namespace kx_test
