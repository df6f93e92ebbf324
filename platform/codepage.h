// Windows code pages on Linux: the process's ANSI and OEM code page, the
// ANSI page as flat tables for the boundary conversions, and a converter
// with the contract of MultiByteToWideChar / WideCharToMultiByte called with
// the flags 0, no default character and an explicit length.
#pragma once

#include <cstdint>

namespace platform {

// Identifiers that name no page of their own but one chosen for the process.
inline constexpr uint32_t kCpAcp = 0;        // the process's ANSI code page
inline constexpr uint32_t kCpOemCp = 1;      // the OEM code page paired with it
inline constexpr uint32_t kCpThreadAcp = 3;  // the thread's ANSI code page: the same as kCpAcp here
inline constexpr uint32_t kCpUtf8 = 65001;

// The stand-in for the system setting: the environment variable
// KX_UDF_ANSI_CODEPAGE, read once at load, and the page's tables built (see
// AnsiTables below).  Unset means 1251.  Throws std::runtime_error for a
// value that is not a single-byte code page of the converter (not a number,
// unknown, double-byte, 65001), std::bad_alloc when there is no memory for
// the tables.  The start-up of the unit "System" (QIR_UDF1.cpp).
void InitCodePages();

// Chooses the ANSI code page (and its OEM partner) directly and builds its
// tables, freeing those of the page before: what InitCodePages does with the
// variable's value, and the tests' way to switch pages.  False, and no
// change, for anything but a single-byte page of the converter;
// std::bad_alloc, and no change, when there is no memory for the tables.
// Only at load or in a test, while no conversion runs.
bool SetAnsiCodePage(uint32_t cp);

// The finalisation of the unit "System": frees the tables, so that nothing
// of ours stays in the server's heap after unload.
void FreeCodePages() noexcept;

uint32_t AnsiCodePage();
uint32_t OemCodePage();

// True for an identifier the converter has (after resolving 0, 1 and 3).
bool IsKnownCodePage(uint32_t cp);
bool IsSingleByteCodePage(uint32_t cp);

// Both conversions: with dstLen 0 a size query that returns the count the
// conversion needs; otherwise the conversion into dst, returning the count
// written, or 0 when dst is too small.  0 for srcLen <= 0 and for a code page
// the converter does not have.  A NUL inside the source is converted like
// any other character.
int MultiByteToWideChar(uint32_t cp, const char* src, int srcLen, char16_t* dst, int dstLen);
int WideCharToMultiByte(uint32_t cp, const char16_t* src, int srcLen, char* dst, int dstLen);

// The process's ANSI page as flat tables, for the boundary conversions
// (udf/conversions.cpp), which need a plain load per character where the
// converter answers through a call.  Made from the same generated tables as
// the converter, so they give its answers.
struct AnsiPageTables {
  // Bytes and units 0..7F are themselves both ways: ASCII runs are copied.
  bool asciiIdentity;
  // The UTF-16 unit of each byte.
  char16_t toWide[256];
  // The library's UTF-8 form of toWide[b] (platform/utf8_form.h), padded
  // to four bytes so that it can be stored in one move (what follows it
  // overwrites the rest), and its length.
  unsigned char utf8Form[256][4];
  uint8_t utf8Length[256];
  // The byte of each UTF-16 unit: its best fit, else the default character.
  unsigned char fromWide[0x10000];
};

// The tables of the page InitCodePages or SetAnsiCodePage chose.  They exist
// from the first success of either until FreeCodePages; the module's entry
// points run only in between (the server binds them after a good start-up,
// whose first unit built them), so they never meet a missing table.
const AnsiPageTables& AnsiTables() noexcept;

}  // namespace platform
