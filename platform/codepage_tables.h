// The layout of the generated code-page tables (codepage_tables.cpp, written
// by tools/gen_codepages.py).  Only codepage.cpp reads them: the converter,
// and the ANSI page's flat tables made from them.
#pragma once

#include <cstdint>

namespace platform::cptables {

// One single-byte code page.
//   toWide: the UTF-16 unit of each byte, 256 entries.
//   fromWide: 256 block numbers, one per high byte of a UTF-16 unit; the byte
//   for unit u is kFromWideBlocks[fromWide[u >> 8]][u & 0xFF].  Block 0 is
//   all default characters (every page's is the question mark), and equal
//   blocks are shared between pages.
struct SingleBytePage {
  uint16_t codePage;
  const char16_t* toWide;
  const uint8_t* fromWide;
};

extern const unsigned char kFromWideBlocks[][256];

// Sorted by code page, for a binary search.
extern const SingleBytePage kPages[];
extern const int kPageCount;

// The default ANSI page by name, so that the converter's state can point at
// it from the start without a constructor running.
extern const char16_t kToWide1251[256];
extern const uint8_t kFromWide1251[256];

}  // namespace platform::cptables
