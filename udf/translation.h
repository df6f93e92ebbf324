// The translation files and their tables, the pieces of UDF_Trans.
//
// A translation file lies beside the host executable and is named
// udf_trans_*.ktb (any case).  Its two numbers, P and L, stand in the name
// after the first "_p$" and the first "_l$" (in small letters, in this
// order, the L text ending at the first ".ktb"): udf_trans_p$12_l$3.ktb is
// P 12, L 3.  Each line is an integer key, the byte 6 and a text, stored as
// the file holds it (UTF-8 for the server), but that a text too long to hand
// over whole is kept cut as every result is (ib_util::HandedOver).  The keys
// of one file must ascend (equal keys next to one another allowed) for the
// look-up to find them; the load does not check it.
//
// Every file found must be well formed: a malformed name or line, or a file
// that cannot be opened, read or closed, makes the load throw, and then the
// module's start-up fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qir_udf_u8 {

// One translation file.
struct TFiles {
  int32_t P;
  int32_t L;
  char FileName[256];  // the name without its directory; a Linux name has at most 255 bytes
  int32_t First;       // its lines are TransEntries[First..Last]
  int32_t Last;        // First - 1 for a file without lines
};

// One line of a translation file.
struct TTransEntry {
  int32_t Key;
  int32_t P;
  int32_t L;
  const char* Text;  // NUL-terminated, owned by the tables' TextArena
};

// A malformed translation file or file name.  Its message names the file,
// the line for a malformed line, and what is wrong, e.g.
// `udf_trans_p$5_l$5.ktb line 2: empty line`; the texts it quotes from the
// file come escaped, while the file name stands as it is.
class TranslationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Memory for the texts: each text is one NUL-terminated copy of its own, so
// an empty text is a pointer of its own too.  Texts are packed into large
// blocks from malloc that never move; all are freed with the arena.
class TextArena {
 public:
  TextArena() noexcept = default;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;
  ~TextArena();

  // Throws std::bad_alloc when memory runs out.
  const char* Add(std::string_view text);

 private:
  struct Block {
    Block* next;
  };
  Block* blocks_ = nullptr;
  char* free_ = nullptr;
  std::size_t left_ = 0;
};

// What the load builds and the look-up reads.
struct TranslationTables {
  std::vector<TFiles> TransFiles;         // ascending by P, then L; equal pairs in name order
  std::vector<TTransEntry> TransEntries;  // the lines of all files, file by file
  int32_t EntryCount = 0;                 // the number of TransEntries
  TextArena texts;
};

// An integer text: blanks (byte 32 only), then a sign and decimal digits in
// the signed 32-bit range, or, without a sign, "$", "x", "X", "0x" or "0X"
// and at most eight significant hexadecimal digits, read as a 32-bit
// pattern ($FFFFFFFF is -1); nothing after the digits.  The text ends at its
// first byte 0.  nullopt for anything else.
std::optional<int32_t> StrToIntStrict(std::string_view text) noexcept;

// P and L from a translation file's name; nullopt when either is no
// integer text (a marker missing, in capitals or out of order included).
struct FileNumbers {
  int32_t p;
  int32_t l;
};
std::optional<FileNumbers> ParseTranslationFileName(std::string_view name) noexcept;

// A line's key (the integer text before its first byte 6) and text (all
// after it); nullopt when the key is no integer text.
struct TranslationLine {
  int32_t key;
  std::string_view text;
};
std::optional<TranslationLine> ParseTranslationLine(std::string_view line) noexcept;

// The translation files in `Dir` (ending in "/"), with P, L and FileName
// set and First and Last zero, ordered by P and then L (stable: files with
// equal numbers keep the search's order, by name byte by byte).  Throws
// TranslationError for a malformed name.
void FindTranslationFiles(const std::string& Dir, std::vector<TFiles>& Files);

// Fills `tables` (which must be empty) from the translation files in `dir`
// (ending in "/").  Throws TranslationError for a malformed name or line,
// std::system_error when a file cannot be opened, read or closed, and
// std::bad_alloc when memory runs out.
void LoadTranslationDirectory(const std::string& dir, TranslationTables& tables);

// The index of the first entry of TransEntries[First..Last] whose key is
// Key, found by a lower-bound bisection that relies on ascending keys; -1
// when the run does not hold it there (an empty run, First > Last,
// included).  No entry outside the run is read.
int32_t FindKeyIndex(std::span<const TTransEntry> TransEntries, int32_t First, int32_t Last, int32_t Key) noexcept;

// The text under `key` in the first of `files` with the numbers `p` and `l`;
// null when no file has them or its run of `entries` lacks the key.
const char* LookUpText(std::span<const TFiles> files, std::span<const TTransEntry> entries, int32_t p, int32_t l,
                       int32_t key) noexcept;

// The module's own tables and shared empty string, for the tests: null
// before LoadTranslationTables and after FinalizeUnit.
const TranslationTables* LoadedTranslationTables() noexcept;
const char* LoadedEmptyResult() noexcept;

}  // namespace qir_udf_u8
