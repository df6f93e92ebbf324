// Trimming, quoting, both replaces and the two repeats: ns per call on
// short arguments, bytes per second on long ones, ASCII and Cyrillic apart.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/peak_memory.h"
#include "tests/support/fake_ib_util.h"
#include "udf/qir_udf_u8.h"

namespace {

using namespace qir_udf_u8;

// About `bytes` bytes of `unit` repeated.
std::string Fill(const std::string& unit, size_t bytes) {
  // Whole units are added while they fit, so the result never exceeds the size asked for. The unit
  // must not be empty: s would not grow and the loop would not end.
  std::string s;
  while (s.size() + unit.size() <= bytes) s += unit;
  return s;
}

const std::string kShortAscii = "  it's a short text\t";                    // 20 bytes
const std::string kShortCyr = " \xD0\x94\xD0\xB0 \xD0\xB4\xD0\xB0 \xD0\xBD\xD0\xB5\xD1\x82 ";  // " Да да нет ", 18 bytes
// The 25-byte unit fits 1,200 times, so with the two outer spaces the text has 30,002 bytes, with
// 1,200 places to match "da" and 1,200 apostrophes.
const std::string kLongAscii = " " + Fill("the quick brown fox's da ", 30000) + " ";
// Here the unit is 19 bytes and fits 1,578 times: 29,984 bytes with the outer spaces.
const std::string kLongCyr = " " + Fill("\xD1\x8D\xD1\x82\xD0\xBE \xD0\xB4\xD0\xB0 \xD0\xBD\xD0\xB5\xD1\x82 ", 30000) + " ";

const char* const kDaAscii = "da";
const char* const kDaCyr = "\xD0\xB4\xD0\xB0";              // да
const char* const kNetCyr = "\xD0\xBD\xD0\xB5\xD1\x82";     // нет

template <class Call>
void Run(benchmark::State& state, const std::string& text, Call call) {
  for (auto _ : state) {
    char* r = call(text.c_str());
    benchmark::DoNotOptimize(r);
    // The block must go back through Take in every iteration, or memory would grow with the
    // iteration count; the allocator's bookkeeping is therefore part of each figure.
    kx_test::Take(r);
  }
  // The rate counts input bytes, whatever the size of the result; the 20- and 18-byte texts show
  // time per call alone.
  if (text.size() > 1000) state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_TextEdit_LrTrim(benchmark::State& state, const std::string* text) {
  Run(state, *text, [](const char* t) { return lrTrim(t); });
}
// The ASCII texts hold apostrophes (one in the short text) and the Cyrillic ones none, so these
// rows differ in the quotes met as well as in the alphabet.
void BM_TextEdit_QuotedStr(benchmark::State& state, const std::string* text) {
  Run(state, *text, [](const char* t) { return udf_QuotedStrU(t, ""); });
}
void BM_TextEdit_QuotedStrU(benchmark::State& state, const std::string* text) {
  Run(state, *text, [](const char* t) { return udf_QuotedStrU(t, "U"); });
}
// The replacement is Cyrillic in every row: with the ASCII pattern 2 bytes give way to 6, with the
// Cyrillic one 4 bytes to 6.
void BM_TextEdit_StrReplace(benchmark::State& state, const std::string* text, const char* pattern) {
  Run(state, *text, [pattern](const char* t) { return UDF_StrReplace(t, pattern, kNetCyr); });
}
void BM_TextEdit_StrReplaceUtf8(benchmark::State& state, const std::string* text, const char* pattern) {
  Run(state, *text, [pattern](const char* t) { return UDF_StrReplace_Utf8(t, pattern, kNetCyr); });
}

BENCHMARK_CAPTURE(BM_TextEdit_LrTrim, short_ascii, &kShortAscii);
BENCHMARK_CAPTURE(BM_TextEdit_LrTrim, short_cyrillic, &kShortCyr);
BENCHMARK_CAPTURE(BM_TextEdit_LrTrim, long_ascii, &kLongAscii);
BENCHMARK_CAPTURE(BM_TextEdit_LrTrim, long_cyrillic, &kLongCyr);
BENCHMARK_CAPTURE(BM_TextEdit_QuotedStr, short_ascii, &kShortAscii);
BENCHMARK_CAPTURE(BM_TextEdit_QuotedStr, short_cyrillic, &kShortCyr);
BENCHMARK_CAPTURE(BM_TextEdit_QuotedStr, long_ascii, &kLongAscii);
BENCHMARK_CAPTURE(BM_TextEdit_QuotedStr, long_cyrillic, &kLongCyr);
BENCHMARK_CAPTURE(BM_TextEdit_QuotedStrU, short_ascii, &kShortAscii);
BENCHMARK_CAPTURE(BM_TextEdit_QuotedStrU, short_cyrillic, &kShortCyr);
BENCHMARK_CAPTURE(BM_TextEdit_QuotedStrU, long_ascii, &kLongAscii);
BENCHMARK_CAPTURE(BM_TextEdit_QuotedStrU, long_cyrillic, &kLongCyr);
// The short ASCII text does not contain "da", so this row times a search that finds nothing.
BENCHMARK_CAPTURE(BM_TextEdit_StrReplace, short_ascii, &kShortAscii, kDaAscii);
BENCHMARK_CAPTURE(BM_TextEdit_StrReplace, short_cyrillic, &kShortCyr, kDaCyr);
BENCHMARK_CAPTURE(BM_TextEdit_StrReplace, long_ascii, &kLongAscii, kDaAscii);
BENCHMARK_CAPTURE(BM_TextEdit_StrReplace, long_cyrillic, &kLongCyr, kDaCyr);
BENCHMARK_CAPTURE(BM_TextEdit_StrReplaceUtf8, short_ascii, &kShortAscii, kDaAscii);
BENCHMARK_CAPTURE(BM_TextEdit_StrReplaceUtf8, short_cyrillic, &kShortCyr, kDaCyr);
BENCHMARK_CAPTURE(BM_TextEdit_StrReplaceUtf8, long_ascii, &kLongAscii, kDaAscii);
BENCHMARK_CAPTURE(BM_TextEdit_StrReplaceUtf8, long_cyrillic, &kLongCyr, kDaCyr);

// A pattern that occurs N times (N = 1,000 to 100,000): bytes per second stay
// about the same as N grows, so the time is linear in the text.
std::string Occurrences(int64_t n) {
  // Each repeat is six bytes with one hit: n = 1,000 gives 6,000 bytes, so even the smallest text
  // passes Run's limit for reporting a rate.
  std::string s;
  for (int64_t i = 0; i < n; ++i) s += "ab\xD0\xB4\xD0\xB0";  // "abда"
  return s;
}

void BM_TextEdit_StrReplace_Occurrences(benchmark::State& state) {
  const std::string text = Occurrences(state.range(0));
  Run(state, text, [](const char* t) { return UDF_StrReplace(t, kDaCyr, kNetCyr); });
}
void BM_TextEdit_StrReplaceUtf8_Occurrences(benchmark::State& state) {
  const std::string text = Occurrences(state.range(0));
  Run(state, text, [](const char* t) { return UDF_StrReplace_Utf8(t, kDaCyr, kNetCyr); });
}
BENCHMARK(BM_TextEdit_StrReplace_Occurrences)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_TextEdit_StrReplaceUtf8_Occurrences)->Arg(1000)->Arg(10000)->Arg(100000);

// Near misses everywhere: "a" × 1000 then "b" in a text of "a"s.
void BM_TextEdit_StrReplaceUtf8_NearMisses(benchmark::State& state) {
  // The one hit starts at N - 1000; each earlier start matches 1,000 bytes and fails on the last.
  // With N = 30,000 a search that compares afresh at every start makes about 29,000 × 1,001
  // comparisons, which shows as a very low byte rate.
  const std::string text = std::string(static_cast<size_t>(state.range(0)), 'a') + "b";
  const std::string pattern = std::string(1000, 'a') + "b";
  Run(state, text, [&pattern](const char* t) { return UDF_StrReplace_Utf8(t, pattern.c_str(), "x"); });
}
BENCHMARK(BM_TextEdit_StrReplaceUtf8_NearMisses)->Arg(30000)->Arg(300000);

// The replaces' worst case: each character of an 8191-character text (the
// longest argument of the long declarations) replaced by 8191 characters.
// The whole result would be 67 million characters, of which the server is
// handed 64 KiB; the replace stops there.  peak_bytes: the most the call
// holds at once from operator new (its working strings; the result block, at
// most 64 KiB, aside).
void BM_TextEdit_ReplaceWorstCase(benchmark::State& state, char* (*entry)(const char*, const char*, const char*),
                                  const char* unit) {
  const std::string text(8191, 'a');
  std::string replacement;
  for (int i = 0; i < 8191; ++i) replacement += unit;
  const auto call = [&] { kx_test::Take(entry(text.c_str(), "a", replacement.c_str())); };
  for (auto _ : state) call();
  state.counters["peak_bytes"] =
      benchmark::Counter(static_cast<double>(kx_bench::PeakNewBytes(call)), benchmark::Counter::kDefaults,
                         benchmark::Counter::kIs1024);
}
BENCHMARK_CAPTURE(BM_TextEdit_ReplaceWorstCase, Utf8_fullwidth_w, &UDF_StrReplace_Utf8, "\xEF\xBD\x97")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextEdit_ReplaceWorstCase, Ansi_shch, &UDF_StrReplace, "\xD0\xA9")->Unit(benchmark::kMicrosecond);

// The two repeats: a short text many times.
void BM_TestTiming_Repeat(benchmark::State& state, char* (*entry)(const char*, const int32_t*), const char* text) {
  // The entry points read the count through a pointer, so it needs a variable that lives through
  // the whole loop.
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    char* r = entry(text, &count);
    benchmark::DoNotOptimize(r);
    kx_test::Take(r);
  }
  // Unlike Run, this counts output bytes, text length times count, and reports a rate for the
  // short results too.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::char_traits<char>::length(text) * count));
}
BENCHMARK_CAPTURE(BM_TestTiming_Repeat, Test1_ascii, &UDF_Test1, "ab")->Arg(3)->Arg(15000);
BENCHMARK_CAPTURE(BM_TestTiming_Repeat, Test2_ascii, &UDF_Test2, "ab")->Arg(3)->Arg(15000);
// The Cyrillic text is 4 bytes, so 7,500 repeats give 30,000 bytes, the same as 15,000 repeats of
// "ab".
BENCHMARK_CAPTURE(BM_TestTiming_Repeat, Test1_cyrillic, &UDF_Test1, "\xD0\x94\xD0\xB0")->Arg(3)->Arg(7500);
BENCHMARK_CAPTURE(BM_TestTiming_Repeat, Test2_cyrillic, &UDF_Test2, "\xD0\x94\xD0\xB0")->Arg(3)->Arg(7500);

}  // namespace
