// Windows code pages on Linux: the process's ANSI and OEM code page, and a
// converter with the contract of MultiByteToWideChar / WideCharToMultiByte
// called with the flags 0, no default character and an explicit length.
#pragma once

#include <cstdint>

namespace platform {

// Identifiers that name no page of their own but one chosen for the process.
inline constexpr uint32_t kCpAcp = 0;        // the process's ANSI code page
inline constexpr uint32_t kCpOemCp = 1;      // the OEM code page paired with it
inline constexpr uint32_t kCpThreadAcp = 3;  // the thread's ANSI code page: the same as kCpAcp here
inline constexpr uint32_t kCpUtf8 = 65001;

// The stand-in for the system setting: the environment variable
// KX_UDF_ANSI_CODEPAGE, read once at load.  Unset means 1251.  Throws
// std::runtime_error for a value that is not a single-byte code page of the
// converter (not a number, unknown, double-byte, 65001).
void InitCodePages();

// Chooses the ANSI code page (and its OEM partner) directly; false, and no
// change, for anything but a single-byte page of the converter.  For tests.
bool SetAnsiCodePage(uint32_t cp);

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

// Fast paths for the process's ANSI code page, which is always single-byte:
// one code unit per byte and one byte per code unit (best fit, else the
// page's default character).
char16_t AnsiByteToWide(unsigned char b);
unsigned char WideToAnsiByte(char16_t u);

}  // namespace platform
