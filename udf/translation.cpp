// The translation tables: loaded from the translation files beside the host
// executable when the module starts, read by UDF_Trans, released at unload.
#include "udf/translation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "platform/dir_search.h"
#include "platform/exe_path.h"
#include "platform/module.h"
#include "platform/text_file.h"
#include "udf/ib_util.h"
#include "udf/qir_udf_u8.h"

namespace qir_udf_u8 {
namespace {

// The module's state.  Plain pointers, set up by LoadTranslationTables and
// released by LibDllProc and FinalizeUnit: no global constructor or
// destructor runs behind the unit table's back.
std::string* TransDir = nullptr;
TranslationTables* g_tables = nullptr;

// The shared empty string every failed look-up returns.  It comes from the
// library's own allocator, not from ib_util_malloc: the server takes back,
// when a statement ends, every ib_util_malloc block it was not handed as a
// result, so a block the library kept from it would be freed under us.  The
// texts come from the library's allocator for the same reason.  Neither is
// freed while the module is loaded.
char* EmptyResult = nullptr;

constexpr std::string_view kFilePattern = "udf_trans_*.ktb";
constexpr char kSeparator = 6;

// Blocks of the text arena; a text too big for a quarter of one gets a
// block of its own, so that little of a block is ever left unused.
constexpr std::size_t kArenaBlock = 64 * 1024;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void ReleaseArrays(TranslationTables& t) noexcept {
  std::vector<TTransEntry>().swap(t.TransEntries);
  std::vector<TFiles>().swap(t.TransFiles);
}

void ReleaseAll() noexcept {
  delete TransDir;
  TransDir = nullptr;
  delete g_tables;  // the arrays if LibDllProc did not release them, and the texts
  g_tables = nullptr;
  std::free(EmptyResult);
  EmptyResult = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// The text arena.

TextArena::~TextArena() {
  while (blocks_) {
    Block* next = blocks_->next;
    std::free(blocks_);
    blocks_ = next;
  }
}

const char* TextArena::Add(std::string_view text) {
  const std::size_t need = text.size() + 1;
  char* place;
  if (need <= left_) {
    place = free_;
    free_ += need;
    left_ -= need;
  } else {
    const bool own = need > kArenaBlock / 4;
    const std::size_t size = own ? need : kArenaBlock;
    if (size > std::numeric_limits<std::size_t>::max() - sizeof(Block)) throw std::bad_alloc();
    auto* block = static_cast<Block*>(std::malloc(sizeof(Block) + size));
    if (!block) throw std::bad_alloc();
    block->next = blocks_;
    blocks_ = block;
    place = reinterpret_cast<char*>(block + 1);
    if (!own) {
      free_ = place + need;
      left_ = size - need;
    }
  }
  if (!text.empty()) std::memcpy(place, text.data(), text.size());
  place[text.size()] = '\0';
  return place;
}

// ---------------------------------------------------------------------------
// Names, lines and integer texts.

std::optional<int32_t> StrToIntStrict(std::string_view text) noexcept {
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i == n) return std::nullopt;

  bool hex = false;
  if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
    hex = true;
    i += 1;
  } else if (text[i] == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (hex) {
    if (i == n) return std::nullopt;
    uint32_t value = 0;
    int significant = 0;
    for (; i < n; ++i) {
      const int d = HexDigit(text[i]);
      if (d < 0) return std::nullopt;
      if (significant == 0 && d == 0) continue;  // leading zeros do not count
      if (++significant > 8) return std::nullopt;
      value = value * 16 + static_cast<uint32_t>(d);
    }
    return static_cast<int32_t>(value);  // the 32-bit pattern, signed
  }

  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == n) return std::nullopt;
  constexpr uint64_t kMagnitudeLimit = uint64_t{1} << 31;  // |INT32_MIN|
  uint64_t value = 0;
  for (; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    if (value > kMagnitudeLimit) return std::nullopt;
  }
  if (!negative && value == kMagnitudeLimit) return std::nullopt;
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
}

namespace {

// P and L from a file name.  When the name gives none and `why` is not
// null, *why says what is wrong with it; only then can this throw.
std::optional<FileNumbers> ReadFileNumbers(std::string_view name, std::string* why) {
  auto fail = [why](std::string reason) -> std::optional<FileNumbers> {
    *why = std::move(reason);
    return std::nullopt;
  };
  // The first occurrence of each marker, in small letters only, though the
  // search found the name without regard to case.
  const std::size_t p = name.find("_p$");
  const std::size_t l = name.find("_l$");
  const std::size_t k = name.find(".ktb");
  if (p == std::string_view::npos || l == std::string_view::npos || k == std::string_view::npos) {
    if (!why) return std::nullopt;
    const char* missing = p == std::string_view::npos ? "_p$" : l == std::string_view::npos ? "_l$" : ".ktb";
    return fail(std::string("no \"") + missing + "\" (in small letters) in the name");
  }
  const std::size_t pStart = p + 3, lStart = l + 3;
  // Out of order: the number text would run backwards, which reads as none.
  if (l < pStart || k < lStart) {
    if (!why) return std::nullopt;
    return fail(l < pStart ? "\"_l$\" before \"_p$\" in the name" : "\".ktb\" before \"_l$\" in the name");
  }
  const std::string_view pText = name.substr(pStart, l - pStart), lText = name.substr(lStart, k - lStart);
  const auto pNumber = StrToIntStrict(pText);
  const auto lNumber = StrToIntStrict(lText);
  if (!pNumber || !lNumber) {
    if (!why) return std::nullopt;
    return fail(!pNumber ? "P " + platform::QuotedForReason(pText) + " is not an integer text"
                         : "L " + platform::QuotedForReason(lText) + " is not an integer text");
  }
  return FileNumbers{*pNumber, *lNumber};
}

// What is wrong with a line that ParseTranslationLine refused.
std::string LineProblem(std::string_view line) {
  if (line.empty()) return "empty line";
  const std::size_t sep = line.find(kSeparator);
  if (sep == std::string_view::npos) return "no separator (byte 6)";
  return "key " + platform::QuotedForReason(line.substr(0, sep)) + " is not an integer text";
}

std::string AtLine(const TFiles& file, long lineNumber) {
  return std::string(file.FileName) + " line " + std::to_string(lineNumber) + ": ";
}

}  // namespace

std::optional<FileNumbers> ParseTranslationFileName(std::string_view name) noexcept {
  return ReadFileNumbers(name, nullptr);
}

std::optional<TranslationLine> ParseTranslationLine(std::string_view line) noexcept {
  const std::size_t sep = line.find(kSeparator);
  if (sep == std::string_view::npos) return std::nullopt;
  const auto key = StrToIntStrict(line.substr(0, sep));
  if (!key) return std::nullopt;
  return TranslationLine{*key, line.substr(sep + 1)};
}

// ---------------------------------------------------------------------------
// The load.

void FindTranslationFiles(const std::string& Dir, std::vector<TFiles>& Files) {
  Files.clear();
  for (const std::string& name : platform::FindMatchingEntries(Dir, kFilePattern)) {
    std::string why;
    const auto numbers = ReadFileNumbers(name, &why);
    if (!numbers) throw TranslationError(name + ": " + why);
    // A Linux name never exceeds 255 bytes, so it is always used whole.
    if (name.size() >= sizeof(TFiles::FileName)) throw TranslationError(name + ": name longer than 255 bytes");
    TFiles f{};
    f.P = numbers->p;
    f.L = numbers->l;
    std::memcpy(f.FileName, name.data(), name.size());
    f.FileName[name.size()] = '\0';
    Files.push_back(f);
  }
  // A stable sort puts the files in the order that exchanging neighbours
  // would: by P, then L, both signed; files with equal numbers keep the
  // search's order.
  std::stable_sort(Files.begin(), Files.end(), [](const TFiles& a, const TFiles& b) {
    return a.P != b.P ? a.P < b.P : a.L < b.L;
  });
}

void LoadTranslationDirectory(const std::string& dir, TranslationTables& tables) {
  FindTranslationFiles(dir, tables.TransFiles);
  if (tables.TransFiles.empty()) return;
  tables.TransEntries.clear();
  tables.EntryCount = 0;
  std::string TransLine;
  for (TFiles& file : tables.TransFiles) {
    // Closed by its destructor when a line fails; a close that then fails
    // too adds nothing to the error already on its way.
    platform::TextFile TransFile(dir + file.FileName);
    file.First = tables.EntryCount;
    long lineNumber = 0;
    while (TransFile.ReadLine(TransLine)) {
      ++lineNumber;
      const auto line = ParseTranslationLine(TransLine);
      if (!line) throw TranslationError(AtLine(file, lineNumber) + LineProblem(TransLine));
      // Indexes are signed 32-bit: a line beyond that could not be found.
      if (tables.EntryCount == std::numeric_limits<int32_t>::max())
        throw TranslationError(AtLine(file, lineNumber) + "more than 2147483647 lines in all the translation files");
      // Kept as the server is to be handed it: a text longer than any result
      // may be is cut as every result is (see ib_util::HandedOver).
      const char* text = tables.texts.Add(ib_util::HandedOver(line->text));
      tables.TransEntries.push_back(TTransEntry{line->key, file.P, file.L, text});
      ++tables.EntryCount;
    }
    TransFile.Close();
    file.Last = tables.EntryCount - 1;
  }
}

// ---------------------------------------------------------------------------
// The look-up.

int32_t FindKeyIndex(std::span<const TTransEntry> TransEntries, int32_t First, int32_t Last, int32_t Key) noexcept {
  if (First > Last) return -1;
  if (First < 0 || static_cast<std::size_t>(Last) >= TransEntries.size()) return -1;  // no such run
  int32_t low = First, high = Last;
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (Key > TransEntries[static_cast<std::size_t>(middle)].Key) low = middle + 1;
    else high = middle;
  }
  return TransEntries[static_cast<std::size_t>(high)].Key == Key ? high : -1;
}

const char* LookUpText(std::span<const TFiles> files, std::span<const TTransEntry> entries, int32_t p, int32_t l,
                       int32_t key) noexcept {
  for (const TFiles& file : files) {
    if (file.P != p || file.L != l) continue;
    // Only the first file with these numbers answers.
    const int32_t index = FindKeyIndex(entries, file.First, file.Last, key);
    return index < 0 ? nullptr : entries[static_cast<std::size_t>(index)].Text;
  }
  return nullptr;
}

const TranslationTables* LoadedTranslationTables() noexcept { return g_tables; }
const char* LoadedEmptyResult() noexcept { return EmptyResult; }

// ---------------------------------------------------------------------------
// The unit's start-up, unload and finalisation.

void LibDllProc(int reason) {
  // Only the process detach releases anything: the two arrays, once.  The
  // texts stay until the unit's finalisation.
  if (reason == platform::kDllProcessDetach && g_tables) ReleaseArrays(*g_tables);
}

void LoadTranslationTables() {
  ReleaseAll();  // nothing is left from an earlier start, but make sure
  platform::SetDllProc(LibDllProc);
  TransDir = new std::string(platform::ExecutableDirectory());
  g_tables = new TranslationTables;
  LoadTranslationDirectory(*TransDir, *g_tables);
  EmptyResult = static_cast<char*>(std::malloc(1));
  if (!EmptyResult) throw std::bad_alloc();
  EmptyResult[0] = '\0';
}

void FinalizeUnit() {
  // The module is going (or never came up): no caller can hold a look-up's
  // result any more, so the texts and EmptyResult go too rather than stay
  // behind as a leak for every load of the module.
  ReleaseAll();
}

const char* UDF_Trans(const int32_t* p, const int32_t* l, const int32_t* key) noexcept {
  const char* result = EmptyResult;
  const TranslationTables* t = g_tables;
  // The declarations pass no null pointer; one declared otherwise reads as a miss.
  if (!t || t->TransFiles.empty() || !p || !l || !key) return result;
  const char* text = LookUpText(t->TransFiles, t->TransEntries, *p, *l, *key);
  return text ? text : result;
}

}  // namespace qir_udf_u8
