// The translation look-up over files of 10 and of 1,000,000 lines, and the
// load of a 1,000,000-line file.  The files are generated in a temporary
// directory.  The look-up is measured as UDF_Trans runs it on the loaded
// tables (the entry point adds two pointer tests).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "udf/translation.h"

namespace {

namespace fs = std::filesystem;
using qir_udf_u8::LookUpText;
using qir_udf_u8::TranslationTables;

constexpr int32_t kSmall = 10;
constexpr int32_t kLarge = 1000000;

// Keys 0, 2, 4...: the odd keys lie between two lines of the file.
void WriteFile(const fs::path& path, int32_t lines) {
  std::ofstream out(path, std::ios::binary);
  for (int32_t i = 0; i < lines; ++i)
    out << 2 * i << '\x06' << (i % 2 ? "Translated text " : "Перевод ") << i << "\r\n";
}

class Fixture {
 public:
  Fixture() {
    std::string tmpl = (fs::temp_directory_path() / "kx_trans_bench_XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
    fs::create_directories(root_ / "lookup");
    fs::create_directories(root_ / "load");
    WriteFile(root_ / "lookup" / "udf_trans_p$1_l$1.ktb", kSmall);
    WriteFile(root_ / "lookup" / "udf_trans_p$2_l$1.ktb", kLarge);
    // 98 more small files after those two, for the walk to the last one.
    for (int i = 3; i <= 100; ++i) WriteFile(root_ / "lookup" / ("udf_trans_p$" + std::to_string(i) + "_l$1.ktb"), kSmall);
    WriteFile(root_ / "load" / "udf_trans_p$1_l$1.ktb", kLarge);
    loadBytes_ = static_cast<int64_t>(fs::file_size(root_ / "load" / "udf_trans_p$1_l$1.ktb"));
    qir_udf_u8::LoadTranslationDirectory((root_ / "lookup").string() + "/", tables_);
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const TranslationTables& Tables() const { return tables_; }
  std::string LoadDir() const { return (root_ / "load").string() + "/"; }
  int64_t LoadBytes() const { return loadBytes_; }

 private:
  fs::path root_;
  TranslationTables tables_;
  int64_t loadBytes_ = 0;
};

Fixture& Files() {
  static Fixture f;
  return f;
}

// Keys spread over a file of `lines` lines, in random order, all present.
std::vector<int32_t> PresentKeys(int32_t lines) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int32_t> pick(0, lines - 1);
  std::vector<int32_t> keys(4096);
  for (auto& k : keys) k = 2 * pick(rng);
  return keys;
}

void LookUp(benchmark::State& state, int32_t p, int32_t lines, int32_t keyOffset) {
  const auto& t = Files().Tables();
  const std::vector<int32_t> keys = PresentKeys(lines);
  std::size_t i = 0;
  for (auto _ : state) {
    const char* s = LookUpText(t.TransFiles, t.TransEntries, p, 1, keys[i] + keyOffset);
    benchmark::DoNotOptimize(s);
    i = (i + 1) % keys.size();
  }
}

void BM_Translation_LookUp_10Lines(benchmark::State& state) { LookUp(state, 1, kSmall, 0); }
void BM_Translation_LookUp_1MLines(benchmark::State& state) { LookUp(state, 2, kLarge, 0); }
// A key between two lines: the same bisection, then the miss.
void BM_Translation_LookUp_1MLines_AbsentKey(benchmark::State& state) { LookUp(state, 2, kLarge, 1); }
// The hundredth file: the walk of the file list before the search.
void BM_Translation_LookUp_100thFile(benchmark::State& state) { LookUp(state, 100, kSmall, 0); }
// Numbers no file has: the whole walk, no search.
void BM_Translation_LookUp_NoSuchFile(benchmark::State& state) { LookUp(state, 101, kSmall, 0); }

void BM_Translation_Load_1MLines(benchmark::State& state) {
  const std::string dir = Files().LoadDir();
  for (auto _ : state) {
    auto t = std::make_unique<TranslationTables>();
    qir_udf_u8::LoadTranslationDirectory(dir, *t);
    benchmark::DoNotOptimize(t->EntryCount);
    state.PauseTiming();
    t.reset();  // freeing is not part of the load
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kLarge);
  state.SetBytesProcessed(state.iterations() * Files().LoadBytes());
}

BENCHMARK(BM_Translation_LookUp_10Lines);
BENCHMARK(BM_Translation_LookUp_1MLines);
BENCHMARK(BM_Translation_LookUp_1MLines_AbsentKey);
BENCHMARK(BM_Translation_LookUp_100thFile);
BENCHMARK(BM_Translation_LookUp_NoSuchFile);
BENCHMARK(BM_Translation_Load_1MLines)->Unit(benchmark::kMillisecond);

}  // namespace
