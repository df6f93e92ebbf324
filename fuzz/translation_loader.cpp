// The translation-file loader on fuzzed directories: up to four entries,
// named well or badly, holding any bytes, written into a scratch directory
// of their own.  Either the load throws, exactly when some entry breaks the
// rules, or it succeeds and the tables and every look-up are what a model of
// the rules gives.  Never a crash, and (under LeakSanitizer) never a leak.
//
// Input: a byte giving the number of entries, then per entry a kind byte,
// its name (numbers, or bytes up to a NUL) and its contents (a 2-byte
// length and that many bytes).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "udf/translation.h"

namespace {

using namespace qir_udf_u8;
namespace fs = std::filesystem;

std::optional<int32_t> ModelInt(std::string_view s) {
  // The integer texts have a target of their own (integer_text); here the
  // library's reading is taken as the model, checked there.
  return StrToIntStrict(s);
}

bool MatchesPattern(const std::string& name) {
  if (name.size() < 14) return false;
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower.compare(0, 10, "udf_trans_") == 0 && lower.compare(lower.size() - 4, 4, ".ktb") == 0;
}

std::optional<std::pair<int32_t, int32_t>> ModelName(std::string_view name) {
  return kx_fuzz::ModelTranslationName(name, ModelInt);
}

// The line rules: a line feed ends a line, carriage returns are never part
// of one, a byte 26 as the first byte of a line ends the data, and a file
// ending with a line end has no empty line after it.
std::vector<std::string> ModelLines(const std::string& data) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < data.size() && data[pos] != 26) {
    const size_t lf = data.find('\n', pos);
    const size_t end = lf == data.npos ? data.size() : lf;
    std::string line;
    for (size_t i = pos; i < end; ++i)
      if (data[i] != '\r') line += data[i];
    lines.push_back(std::move(line));
    pos = lf == data.npos ? data.size() : lf + 1;
  }
  return lines;
}

struct Entry {
  bool directory = false;
  std::string contents;
};

struct ModelFile {
  int32_t p, l;
  std::string name;
  int32_t first = 0, last = -1;
};
struct ModelLine {
  int32_t key;
  std::string text;
};

// The look-up as stated: the first file with the numbers, a lower-bound
// bisection over its run.
const std::string* ModelLookUp(const std::vector<ModelFile>& files, const std::vector<ModelLine>& lines, int32_t p,
                               int32_t l, int32_t key) {
  for (const ModelFile& f : files) {
    if (f.p != p || f.l != l) continue;
    if (f.first > f.last) return nullptr;
    int32_t low = f.first, high = f.last;
    while (low < high) {
      const int32_t mid = (low + high) / 2;
      if (key > lines[mid].key) low = mid + 1;
      else high = mid;
    }
    return lines[high].key == key ? &lines[high].text : nullptr;
  }
  return nullptr;
}

std::string ScratchDir() {
  static const std::string kDir = [] {
    std::string d = std::string(KX_FUZZ_SCRATCH) + "." + std::to_string(::getpid()) + "/";
    fs::create_directories(d);
    return d;
  }();
  return kDir;
}

std::string NumberText(kx_fuzz::Reader& in) {
  const int32_t v = in.Int();
  char buf[32];
  switch (in.Byte() % 4) {
    case 0: std::snprintf(buf, sizeof buf, "%d", v); break;
    case 1: std::snprintf(buf, sizeof buf, "$%X", static_cast<uint32_t>(v)); break;
    case 2: std::snprintf(buf, sizeof buf, " 0x%x", static_cast<uint32_t>(v)); break;
    default: std::snprintf(buf, sizeof buf, "%+d", v); break;
  }
  return buf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kx_fuzz::Begin(data, size);
  kx_fuzz::Reader in(data, size);
  const std::string dir = ScratchDir();
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());

  // The directory's entries, by name (a later entry of the same name
  // replaces an earlier one).
  std::map<std::string, Entry> entries;
  const int count = 1 + in.Byte() % 4;
  for (int i = 0; i < count && !in.AtEnd(); ++i) {
    const uint8_t kind = in.Byte();
    std::string name;
    if (kind % 4 == 0 || kind % 4 == 3) {
      const std::string p = NumberText(in), l = NumberText(in);
      name = "udf_trans_p$" + p + "_l$" + l + ".ktb";
    } else if (kind % 4 == 1) {
      name = "udf_trans_" + in.Text() + ".ktb";
    } else {
      name = in.Text();
    }
    std::replace(name.begin(), name.end(), '/', '_');
    if (name.size() > 255) name.resize(255);
    const uint16_t length = static_cast<uint16_t>(in.Number<uint16_t>() % 4096);
    std::string contents;
    for (uint16_t k = 0; k < length && !in.AtEnd(); ++k) contents += static_cast<char>(in.Byte());
    if (name.empty() || name == "." || name == "..") continue;
    entries[name] = Entry{kind % 4 == 3, contents};
  }
  for (const auto& [name, e] : entries) {
    if (e.directory) {
      KX_CHECK(::mkdir((dir + name).c_str(), 0700) == 0);
    } else {
      std::ofstream out(dir + name, std::ios::binary);
      out.write(e.contents.data(), static_cast<std::streamsize>(e.contents.size()));
      KX_CHECK(out.good());
    }
  }

  // The model: the matching names in byte order, their numbers, a stable
  // sort by P and L, then every line of every file.
  bool shouldFail = false;
  std::vector<ModelFile> files;
  for (const auto& [name, e] : entries) {
    if (!MatchesPattern(name)) continue;
    const auto numbers = ModelName(name);
    if (!numbers) {
      shouldFail = true;
      continue;
    }
    files.push_back(ModelFile{numbers->first, numbers->second, name});
  }
  std::stable_sort(files.begin(), files.end(),
                   [](const ModelFile& a, const ModelFile& b) { return a.p != b.p ? a.p < b.p : a.l < b.l; });
  std::vector<ModelLine> lines;
  for (ModelFile& f : files) {
    const Entry& e = entries[f.name];
    if (e.directory) shouldFail = true;  // an entry that cannot be read as a file
    f.first = static_cast<int32_t>(lines.size());
    for (const std::string& line : ModelLines(e.contents)) {
      const size_t sep = line.find('\x06');
      const auto key = sep == line.npos ? std::nullopt : ModelInt(line.substr(0, sep));
      if (!key) {
        shouldFail = true;
        break;
      }
      lines.push_back(ModelLine{*key, line.substr(sep + 1)});
    }
    f.last = static_cast<int32_t>(lines.size()) - 1;
  }

  TranslationTables tables;
  bool failed = false;
  try {
    LoadTranslationDirectory(dir, tables);
  } catch (const TranslationError&) {
    failed = true;
  } catch (const std::system_error&) {
    failed = true;
  }
  KX_CHECK(failed == shouldFail);
  if (failed) return 0;

  KX_CHECK(tables.TransFiles.size() == files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const TFiles& f = tables.TransFiles[i];
    KX_CHECK(f.P == files[i].p && f.L == files[i].l && files[i].name == f.FileName);
    KX_CHECK(f.First == files[i].first && f.Last == files[i].last);
  }
  KX_CHECK(tables.EntryCount == static_cast<int32_t>(lines.size()));
  KX_CHECK(tables.TransEntries.size() == lines.size());
  size_t fileIndex = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    while (static_cast<int32_t>(i) > files[fileIndex].last) ++fileIndex;
    const TTransEntry& e = tables.TransEntries[i];
    KX_CHECK(e.Key == lines[i].key && e.P == files[fileIndex].p && e.L == files[fileIndex].l);
    // The text as the file holds it, NUL bytes included, and a NUL after.
    KX_CHECK(std::memcmp(e.Text, lines[i].text.c_str(), lines[i].text.size() + 1) == 0);
  }
  // Every key present, and its neighbours, in every file's numbers.
  for (const ModelFile& f : files) {
    for (int32_t i = f.first; i <= f.last; ++i) {
      for (int64_t k : {int64_t{lines[i].key} - 1, int64_t{lines[i].key}, int64_t{lines[i].key} + 1}) {
        if (k < INT32_MIN || k > INT32_MAX) continue;
        const auto key = static_cast<int32_t>(k);
        const char* got = LookUpText(tables.TransFiles, tables.TransEntries, f.p, f.l, key);
        const std::string* want = ModelLookUp(files, lines, f.p, f.l, key);
        KX_CHECK((got == nullptr) == (want == nullptr));
        if (got) KX_CHECK(std::memcmp(got, want->c_str(), want->size() + 1) == 0);
      }
    }
    // Numbers that only a neighbour of the file might carry.
    const bool found = LookUpText(tables.TransFiles, tables.TransEntries, f.p, f.l ^ 1, 0) != nullptr;
    KX_CHECK(found == (ModelLookUp(files, lines, f.p, f.l ^ 1, 0) != nullptr));
  }
  return 0;
}
