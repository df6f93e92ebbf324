// The one place that makes the library's Result strings: blocks from the
// server's allocator (libib_util.so's ib_util_malloc, which only
// udf/ib_util.cpp calls) holding a text the server can take.
//
// Every string an entry point hands to the server goes through
// MakeResultString, which alone decides how long the handed-over text is
// and asks for the block; the caller only writes the bytes it is given room
// for.  So no entry point can forget the server's limit below, and none can
// write past the block it asked for.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

namespace ib_util {

// Firebird 3 takes the length of a CSTRING result in 16 bits: a text of
// 65536 bytes or more would reach the user cut to its length modulo 65536,
// and no error.  No CSTRING declaration holds more than 32767 bytes, so the
// server refuses every longer text with "string right truncation", provided
// its length survives those 16 bits.  So a longer text is handed over cut to
// at most this many bytes, and the caller gets that clear error rather than
// a wrong value.  The cut never splits a UTF-8 form (it steps back over up to
// three continuation bytes), so that the server reports the length and not a
// malformed string.
inline constexpr std::size_t kLongestResultText = 65535;

// The most of a text that the cut ever reads: the bytes handed over and the
// one right after them, which tells whether the cut falls inside a form.  A
// text cut to its first kHandOverWindow bytes is handed over exactly as the
// whole text would be, so work that builds a result may stop there.  Work
// whose result is converted afterwards (ANSI text or UTF-16 to UTF-8) may
// stop at this many characters or code units as well: each gives at least
// one byte.
inline constexpr std::size_t kHandOverWindow = kLongestResultText + 1;

// The part of `text` the server is handed: all of it up to
// kLongestResultText bytes, else the cut described above.
std::string_view HandedOver(std::string_view text) noexcept;

namespace detail {
// A block of length + 1 bytes from ib_util_malloc, its last byte a NUL; null
// when the allocator has no memory.
char* ServerBlock(std::size_t length) noexcept;
// MakeResultString for a text too long to hand over whole.
char* CutResultString(std::size_t length, void (*fill)(void* writer, std::span<char> out) noexcept,
                      void* writer) noexcept;
}  // namespace detail

// A Result string of a text `length` bytes long (any bytes, NUL bytes
// included) that `write` produces: the text as HandedOver would give it, in
// a block of exactly its length + 1 bytes from ib_util_malloc, and a NUL.
// The server frees it.  Null when memory runs out; nothing is handed over
// then.
//
// write(out) is called once and must fill all of `out` with the text's first
// out.size() bytes and touch nothing else.  out.size() is `length` when the
// text goes over whole, else kHandOverWindow (into memory of the library's
// own, from which the cut part is copied), so a writer needs no rule of its
// own about long texts; it must not throw, since a block once asked for
// cannot be given back.
template <class Write>
char* MakeResultString(std::size_t length, Write&& write) noexcept {
  static_assert(std::is_nothrow_invocable_v<Write&, std::span<char>>,
                "a Result string's writer must be noexcept: the block could not be given back");
  if (length <= kLongestResultText) [[likely]] {
    char* block = detail::ServerBlock(length);
    if (block != nullptr) write(std::span<char>(block, length));
    return block;
  }
  using Writer = std::remove_reference_t<Write>;
  return detail::CutResultString(
      length, [](void* w, std::span<char> out) noexcept { (*static_cast<Writer*>(w))(out); },
      const_cast<void*>(static_cast<const void*>(&write)));
}

// A Result string of `text`, as MakeResultString makes it.
char* AllocResultString(std::string_view text) noexcept;

}  // namespace ib_util
