// Transliteration, comparison by transcription class and the code-page
// round trip, per call, on short (20 bytes) and long (30,000 bytes) texts,
// Cyrillic and ASCII apart.  Bytes per second count the argument bytes read.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "tests/support/fake_ib_util.h"
#include "udf/qir_udf_u8.h"

namespace {

constexpr std::string_view kCyrillic = "Съешь же ещё этих мягких французских булок, да выпей чаю. ";
constexpr std::string_view kAscii = "The quick brown fox jumps over the lazy dog. ";
// Letters of the same shape, Cyrillic and Latin: every position of the
// comparison takes the class look-up.
constexpr std::string_view kLookAlikeCyrillic = "АВЕКМНОРСТХ авекорсх ";
constexpr std::string_view kLookAlikeLatin = "ABEKMHOPCTX abekopcx ";

constexpr size_t kShort = 20;
constexpr size_t kLong = 30000;

// `base` repeated to at most n bytes, cut at a character boundary.
std::string MakeText(std::string_view base, size_t n) {
  std::string text;
  while (text.size() < n) text += base;
  size_t end = n;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

void Translit(benchmark::State& state, std::string_view base, size_t n) {
  const std::string text = MakeText(base, n);
  for (auto _ : state) {
    char* result = qir_udf_u8::udf_translit(text.c_str());
    benchmark::DoNotOptimize(result);
    kx_test::Take(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

size_t CountChars(std::string_view text) {
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// `base` repeated to exactly `chars` characters.
std::string MakeChars(std::string_view base, size_t chars) {
  std::string text;
  size_t i = 0;
  for (size_t have = 0; have < chars; ++have) {
    do {
      text.push_back(base[i]);
      i = (i + 1) % base.size();
    } while ((static_cast<unsigned char>(base[i]) & 0xC0) == 0x80);
  }
  return text;
}

// The second text has as many characters as the first, so that the
// comparison runs to the end rather than stopping at the lengths.
void Compare(benchmark::State& state, std::string_view first, std::string_view second, size_t n) {
  const std::string a = MakeText(first, n);
  const std::string b = MakeChars(second, CountChars(a));
  for (auto _ : state) benchmark::DoNotOptimize(qir_udf_u8::UDF_cmp_transcript(a.c_str(), b.c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(a.size() + b.size()));
}

void IsValid(benchmark::State& state, std::string_view base, size_t n, int32_t cp) {
  const std::string text = MakeText(base, n);
  for (auto _ : state) benchmark::DoNotOptimize(qir_udf_u8::UDF_UTF8String_Is_Valid(text.c_str(), &cp));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_Translit_Short_Cyrillic(benchmark::State& s) { Translit(s, kCyrillic, kShort); }
void BM_Translit_Short_Ascii(benchmark::State& s) { Translit(s, kAscii, kShort); }
void BM_Translit_Long_Cyrillic(benchmark::State& s) { Translit(s, kCyrillic, kLong); }
void BM_Translit_Long_Ascii(benchmark::State& s) { Translit(s, kAscii, kLong); }
BENCHMARK(BM_Translit_Short_Cyrillic);
BENCHMARK(BM_Translit_Short_Ascii);
BENCHMARK(BM_Translit_Long_Cyrillic);
BENCHMARK(BM_Translit_Long_Ascii);

// Equal texts (the common case) and look-alikes that differ in every letter.
void BM_Translit_Compare_Short_Cyrillic(benchmark::State& s) { Compare(s, kCyrillic, kCyrillic, kShort); }
void BM_Translit_Compare_Short_Ascii(benchmark::State& s) { Compare(s, kAscii, kAscii, kShort); }
void BM_Translit_Compare_Short_LookAlike(benchmark::State& s) {
  Compare(s, kLookAlikeCyrillic, kLookAlikeLatin, kShort);
}
void BM_Translit_Compare_Long_Cyrillic(benchmark::State& s) { Compare(s, kCyrillic, kCyrillic, kLong); }
void BM_Translit_Compare_Long_Ascii(benchmark::State& s) { Compare(s, kAscii, kAscii, kLong); }
void BM_Translit_Compare_Long_LookAlike(benchmark::State& s) {
  Compare(s, kLookAlikeCyrillic, kLookAlikeLatin, kLong);
}
BENCHMARK(BM_Translit_Compare_Short_Cyrillic);
BENCHMARK(BM_Translit_Compare_Short_Ascii);
BENCHMARK(BM_Translit_Compare_Short_LookAlike);
BENCHMARK(BM_Translit_Compare_Long_Cyrillic);
BENCHMARK(BM_Translit_Compare_Long_Ascii);
BENCHMARK(BM_Translit_Compare_Long_LookAlike);

void BM_Translit_IsValid_Short_Cyrillic_1251(benchmark::State& s) { IsValid(s, kCyrillic, kShort, 1251); }
void BM_Translit_IsValid_Short_Ascii_1251(benchmark::State& s) { IsValid(s, kAscii, kShort, 1251); }
void BM_Translit_IsValid_Long_Cyrillic_1251(benchmark::State& s) { IsValid(s, kCyrillic, kLong, 1251); }
void BM_Translit_IsValid_Long_Ascii_1251(benchmark::State& s) { IsValid(s, kAscii, kLong, 1251); }
void BM_Translit_IsValid_Long_Cyrillic_65001(benchmark::State& s) { IsValid(s, kCyrillic, kLong, 65001); }
BENCHMARK(BM_Translit_IsValid_Short_Cyrillic_1251);
BENCHMARK(BM_Translit_IsValid_Short_Ascii_1251);
BENCHMARK(BM_Translit_IsValid_Long_Cyrillic_1251);
BENCHMARK(BM_Translit_IsValid_Long_Ascii_1251);
BENCHMARK(BM_Translit_IsValid_Long_Cyrillic_65001);

}  // namespace
