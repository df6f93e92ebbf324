// The loaded server: 16 attachments on 16 threads to an embedded Firebird 3
// engine (in this process, through libfbclient), each calling all 38
// functions from SQL in a loop for a given time, hostile arguments mixed in.
// The engine must stay up, every result must be right or a clean SQL error,
// and the process's memory must stay flat.
//
//   load_client DATABASE SECONDS [THREADS]
//
// The database must exist with sql/KX_UDF_u8_long.sql declared (its long
// texts reach the module; the default lengths would stop them), and the module
// must be allowed by the engine's configuration (run_load_test.sh sets both
// up, with translation files beside this program).
//
// Every probe runs once on one attachment first: that outcome (a row, or an
// SQL error with its SQLSTATE and message) is the one every later run on
// any thread must give again, and probes with a value known in advance are
// checked against it as well.  UDF_Random is checked by its range.
#include <ibase.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Probe {
  std::string sql;                 // a SELECT of one row
  std::optional<std::string> want;  // the outcome known in advance
  int64_t low = 0, high = -1;      // for a random result: its range (low <= high)
};

// The probes: every function with ordinary arguments whose result is known,
// then hostile ones whose outcome the first run records.
std::vector<Probe> Probes() {
  std::vector<Probe> p;
  auto known = [&p](std::string expr, std::string want) {
    p.push_back({"SELECT " + expr + " FROM RDB$DATABASE", std::move(want)});
  };
  auto hostile = [&p](std::string expr) { p.push_back({"SELECT " + expr + " FROM RDB$DATABASE", std::nullopt}); };
  auto random = [&p](std::string expr, int64_t low, int64_t high) {
    p.push_back({"SELECT " + expr + " FROM RDB$DATABASE", std::nullopt, low, high});
  };

  known("UDF_GetChar(65)", "A");
  known("ASCII_VAL(UDF_GetChar_1()) || ASCII_VAL(UDF_GetChar_9()) || ASCII_VAL(UDF_GetChar_10()) || "
        "ASCII_VAL(UDF_GetChar_13())",
        "191013");
  known("UDF_DecimalSeparator()", ".");
  known("CHAR_LENGTH(UDF_ThousandSeparator())", "0");  // the C locale has none
  known("UDF_Trans(1, 2, 2)", "two");
  known("UDF_Trans(1, 2, 3)", "три");
  known("UDF_Trans(1, 2, 4)", "");
  known("UDF_Round(2.5, 0)", "3");
  known("UDF_Round(1234.5678, -2)", "1200");
  known("UDF_Round_Up(2.001, 2)", "2.01");
  known("UDF_Round_Bank(2.5, 0)", "2");
  known("UDF_RoundStr(1.005, 2)", "1.01");
  random("UDF_Random(100)", 0, 99);
  known("UDF_SQR(-3)", "9");
  known("UDF_SQRT(2.25)", "1.5");
  known("UDF_Sin(0)", "0");
  known("UDF_Cos(0)", "1");
  known("UDF_Trunc(-2.7)", "-2");
  known("UDF_Mult(2.5, 4)", "10");
  known("UDF_Mod(-7, 2)", "-1");
  known("UDF_Div(7, -2)", "-3");
  known("UDF_Abs(-1.5)", "1.5");
  known("UDF_Mult_Or_Last(0, 3)", "3");
  known("UDF_Power(2, 10)", "1024");
  known("UDF_Not_Null(-0.25)", "-0.25");
  known("UDF_Ceil(2.1)", "3");
  known("lrTrim('  ab ' || ASCII_CHAR(9))", "ab");
  known("udf_QuotedStrU('it''s', '')", "'it''s'");
  known("UDF_StrReplace('aaa', 'aa', 'b')", "ba");
  known("UDF_StrReplace_Utf8('Да да', 'да', 'нет')", "Да нет");
  known("UDF_Integer_In_Words(115)", "one hundred and fifteen");
  known("UDF_Integer_In_Words_New(22000, 2, 1)", "двадцать две тысячи");
  known("udf_translit('Щука')", "Shchuka");
  known("UDF_cmp_transcript('КОТ', 'KOT')", "1");
  known("UDF_UTF8String_Is_Valid('Привет', 1251) || UDF_UTF8String_Is_Valid('Привет', 1252)", "10");
  known("UDF_Test1('ab', 3)", "ababab");
  known("UDF_Test2('Да', 2)", "ДаДа");
  known("UDF_Sleep(1)", "0");

  // Bytes that are no UTF-8, four-byte characters, NULLs, huge counts,
  // divisors of 0, values with no double result, texts too long for the
  // declared results.
  hostile("lrTrim(CAST(x'C3' AS VARCHAR(1) CHARACTER SET NONE))");
  hostile("UDF_StrReplace_Utf8(CAST(x'61C3' AS VARCHAR(2) CHARACTER SET OCTETS), 'a', 'b')");
  hostile("udf_translit(CAST(x'EDA080' AS VARCHAR(3) CHARACTER SET NONE))");
  hostile("CAST(UDF_GetChar(200) AS VARCHAR(1) CHARACTER SET UTF8)");
  hostile("udf_translit('a😀b')");
  hostile("UDF_StrReplace('a😀b', '😀', 'x')");
  hostile("UDF_StrReplace_Utf8('abc', 'b', '😀')");
  hostile("UDF_UTF8String_Is_Valid('😀', 65001)");
  hostile("UDF_cmp_transcript('😀', '')");
  hostile("lrTrim(NULL)");
  hostile("udf_QuotedStrU(NULL, NULL)");
  hostile("UDF_StrReplace(NULL, NULL, NULL)");
  hostile("UDF_Test1(NULL, 5)");
  hostile("UDF_Abs(NULL)");
  hostile("UDF_GetChar(NULL)");
  hostile("UDF_Trans(NULL, NULL, NULL)");
  hostile("UDF_Test1('abcd', 2147483647)");
  hostile("UDF_Test2('abcd', 2147483647)");
  hostile("UDF_Test1('ab', 100000)");
  hostile("OCTET_LENGTH(UDF_Test2('ab', 32768))");
  hostile("UDF_Test2('Щ', -2147483648)");
  hostile("UDF_Div(1, 0)");
  hostile("UDF_Mod(1, 0)");
  hostile("UDF_Div(-2147483648, -1)");
  hostile("UDF_Mod(-2147483648, -1)");
  hostile("UDF_SQRT(-1)");
  hostile("UDF_SQR(1e300)");
  hostile("UDF_Mult(1e308, 10)");
  hostile("UDF_Power(-8, 0.333)");
  hostile("UDF_Power(0, -1)");
  hostile("UDF_Power(10, 400)");
  hostile("UDF_Round(1e300, 10)");
  hostile("UDF_Round(1.5, 2147483647)");
  hostile("UDF_Round_Bank(1.5, -2147483648)");
  hostile("UDF_Round_Up(1e20, 0)");
  hostile("UDF_Round_Up(5, -3)");
  hostile("UDF_RoundStr(1e20, -2147483648)");
  hostile("UDF_RoundStr(-1e-300, 10)");
  hostile("UDF_Ceil(1e300)");
  hostile("UDF_Sin(1e300)");
  hostile("UDF_Cos(1e19)");
  hostile("UDF_Trunc(-1e300)");
  hostile("UDF_Mult_Or_Last(-0e0, 1e300)");
  hostile("UDF_Not_Null(1.7976931348623157e308)");
  hostile("UDF_Integer_In_Words(-2147483648)");
  hostile("UDF_Integer_In_Words_New(-1, -1, -1)");
  hostile("UDF_Integer_In_Words_New(-1, 258, 1)");
  hostile("UDF_Integer_In_Words_New(2147483647, 3, 4)");
  random("UDF_Random(0)", 0, 0);
  random("UDF_Random(1)", 0, 0);
  random("UDF_Random(-1)", INT32_MIN, INT32_MAX);
  random("UDF_Random(-2147483648)", 0, INT32_MAX);
  hostile("UDF_Sleep(-1)");
  hostile("UDF_Sleep(-2147483648)");
  hostile("UDF_GetChar(-2147483648)");
  hostile("UDF_UTF8String_Is_Valid('abc', -1)");
  hostile("UDF_UTF8String_Is_Valid(LPAD('', 8000, 'Щ'), 65001)");
  hostile("UDF_Trans(-2147483648, 2147483647, 0)");
  hostile("UDF_Trans(1, 2, 2147483647)");
  hostile("lrTrim(LPAD('', 8191, 'Щ'))");
  hostile("CHAR_LENGTH(lrTrim(LPAD('', 4000, 'Щ')))");
  hostile("udf_QuotedStrU(LPAD('', 8191, ''''), 'U')");
  hostile("UDF_StrReplace_Utf8(LPAD('', 8000, 'a'), 'a', 'ЩЩ')");
  hostile("CHAR_LENGTH(UDF_StrReplace(LPAD('', 8191, 'ab'), 'b', ''))");
  hostile("CHAR_LENGTH(udf_translit(LPAD('', 8191, 'Щ')))");
  hostile("udf_translit(LPAD('', 3000, 'Щ'))");
  hostile("UDF_cmp_transcript(LPAD('', 8191, 'А'), LPAD('', 8191, 'A'))");
  return p;
}

// ---------------------------------------------------------------------------
// A thin layer over the Firebird API.

std::string ErrorText(const ISC_STATUS* status) {
  char state[6] = {};
  fb_sqlstate(state, status);
  std::string text = std::string("error:") + state;
  char buf[1024];
  const ISC_STATUS* v = status;
  while (fb_interpret(buf, sizeof buf, &v) > 0) text += std::string("|") + buf;
  return text;
}

class Attachment {
 public:
  explicit Attachment(const std::string& path) {
    std::string dpb;
    dpb += static_cast<char>(isc_dpb_version1);
    auto add = [&dpb](char tag, const std::string& v) {
      dpb += tag;
      dpb += static_cast<char>(v.size());
      dpb += v;
    };
    add(isc_dpb_user_name, "SYSDBA");
    add(isc_dpb_lc_ctype, "UTF8");
    if (isc_attach_database(status_, 0, path.c_str(), &db_, static_cast<short>(dpb.size()), dpb.data()))
      Fatal("attach");
    Begin();
  }
  ~Attachment() {
    if (tr_) isc_commit_transaction(status_, &tr_);
    if (db_) isc_detach_database(status_, &db_);
  }

  // Runs a one-row SELECT; the row as text ("|" between columns, "<null>"
  // for NULL), or the error.
  std::string Run(const std::string& sql) {
    if (++statements_ % 200 == 0) {
      // Short transactions, as a server's clients have them.
      isc_commit_transaction(status_, &tr_);
      Begin();
    }
    isc_stmt_handle st = 0;
    if (isc_dsql_allocate_statement(status_, &db_, &st)) return ErrorText(status_);
    std::vector<char> daMem(XSQLDA_LENGTH(8));
    auto* da = reinterpret_cast<XSQLDA*>(daMem.data());
    da->version = SQLDA_VERSION1;
    da->sqln = 8;
    std::string out;
    if (isc_dsql_prepare(status_, &tr_, &st, 0, sql.c_str(), SQL_DIALECT_V6, da) || da->sqld > 8) {
      out = ErrorText(status_);
      isc_dsql_free_statement(status_, &st, DSQL_drop);
      return out;
    }
    std::vector<std::vector<char>> data(static_cast<size_t>(da->sqld));
    std::vector<short> nulls(static_cast<size_t>(da->sqld));
    for (int i = 0; i < da->sqld; ++i) {
      XSQLVAR& v = da->sqlvar[i];
      data[i].assign(static_cast<size_t>(v.sqllen) + 2, 0);
      v.sqldata = data[i].data();
      v.sqlind = &nulls[i];
    }
    if (isc_dsql_execute(status_, &tr_, &st, SQL_DIALECT_V6, nullptr)) {
      out = ErrorText(status_);
    } else {
      const ISC_STATUS fetched = isc_dsql_fetch(status_, &st, SQL_DIALECT_V6, da);
      if (fetched == 100) out = "no row";
      else if (fetched) out = ErrorText(status_);
      else out = Row(da);
    }
    ISC_STATUS_ARRAY ignore;
    isc_dsql_free_statement(ignore, &st, DSQL_drop);
    return out;
  }

 private:
  void Begin() {
    static const char kTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    if (isc_start_transaction(status_, &tr_, 1, &db_, static_cast<unsigned short>(sizeof kTpb), kTpb))
      Fatal("start transaction");
  }
  [[noreturn]] void Fatal(const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, ErrorText(status_).c_str());
    std::exit(2);
  }
  static std::string Row(const XSQLDA* da) {
    std::string row;
    for (int i = 0; i < da->sqld; ++i) {
      const XSQLVAR& v = da->sqlvar[i];
      if (i) row += '|';
      if ((v.sqltype & 1) && *v.sqlind < 0) {
        row += "<null>";
        continue;
      }
      char buf[64];
      switch (v.sqltype & ~1) {
        case SQL_VARYING: {
          short n;
          std::memcpy(&n, v.sqldata, sizeof n);
          row.append(v.sqldata + 2, static_cast<size_t>(n));
          break;
        }
        case SQL_TEXT: row.append(v.sqldata, static_cast<size_t>(v.sqllen)); break;
        case SQL_SHORT: row += std::to_string(*reinterpret_cast<short*>(v.sqldata)); break;
        case SQL_LONG: row += std::to_string(*reinterpret_cast<ISC_LONG*>(v.sqldata)); break;
        case SQL_INT64: row += std::to_string(*reinterpret_cast<ISC_INT64*>(v.sqldata)); break;
        case SQL_DOUBLE: {
          // The shortest text that reads back as the same double.
          const double d = *reinterpret_cast<double*>(v.sqldata);
          if (d == std::trunc(d) && std::fabs(d) < 1e15) {
            std::snprintf(buf, sizeof buf, "%.0f", d);
            row += buf;
            break;
          }
          for (int digits = 1; digits <= 17; ++digits) {
            std::snprintf(buf, sizeof buf, "%.*g", digits, d);
            if (std::strtod(buf, nullptr) == d) break;
          }
          row += buf;
          break;
        }
        default: row += "<type " + std::to_string(v.sqltype) + ">";
      }
    }
    return row;
  }

  ISC_STATUS_ARRAY status_{};
  isc_db_handle db_ = 0;
  isc_tr_handle tr_ = 0;
  long statements_ = 0;
};

long RssKiB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

bool InRange(const std::string& outcome, const Probe& p) {
  char* end = nullptr;
  const long long v = std::strtoll(outcome.c_str(), &end, 10);
  return !outcome.empty() && *end == '\0' && v >= p.low && v <= p.high;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DATABASE SECONDS [THREADS]\n", argv[0]);
    return 2;
  }
  const std::string db = argv[1];
  const double seconds = std::atof(argv[2]);
  const int threads = argc > 3 ? std::atoi(argv[3]) : 16;
  const std::vector<Probe> probes = Probes();

  // The reference run, on one attachment.
  std::vector<std::string> reference;
  int failures = 0;
  {
    Attachment a(db);
    for (const Probe& p : probes) {
      std::string outcome = a.Run(p.sql);
      if (p.want && outcome != *p.want) {
        std::printf("WRONG %s\n  got  %s\n  want %s\n", p.sql.c_str(), outcome.c_str(), p.want->c_str());
        ++failures;
      }
      if (p.low <= p.high && !InRange(outcome, p)) {
        std::printf("OUT OF RANGE %s: %s\n", p.sql.c_str(), outcome.c_str());
        ++failures;
      }
      if (!p.want && p.low > p.high) std::printf("%-75s -> %.150s\n", p.sql.c_str() + 7, outcome.c_str());
      reference.push_back(std::move(outcome));
    }
  }

  // The load.  Memory is measured once every thread has made its first
  // pass (the engine's caches and the statements' pools have grown to their
  // working size by then) and again at the end.
  std::atomic<long> calls{0}, wrong{0};
  std::atomic<int> warmedUp{0};
  std::atomic<long> rssWarm{-1}, rssEnd{-1};
  std::atomic<bool> leaving{false};
  std::mutex m;
  std::string firstWrong;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      Attachment a(db);
      std::vector<size_t> order(probes.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::mt19937 g(static_cast<unsigned>(t));
      bool first = true;
      do {
        std::shuffle(order.begin(), order.end(), g);
        for (size_t i : order) {
          const Probe& p = probes[i];
          const std::string outcome = a.Run(p.sql);
          calls.fetch_add(1, std::memory_order_relaxed);
          const bool ok = p.low <= p.high ? InRange(outcome, p) : outcome == reference[i];
          if (!ok) {
            wrong.fetch_add(1);
            std::lock_guard<std::mutex> lock(m);
            if (firstWrong.empty())
              firstWrong = p.sql + "\n  got  " + outcome.substr(0, 200) + "\n  want " + reference[i].substr(0, 200);
          }
        }
        if (first && ++warmedUp == threads) rssWarm = RssKiB();
        first = false;
      } while (std::chrono::steady_clock::now() < deadline);
      // The first thread to finish measures, with every attachment still up.
      if (!leaving.exchange(true)) rssEnd = RssKiB();
    });
  }
  for (auto& th : pool) th.join();

  std::printf("%d threads x %ld calls (%zu probes, %.0f s): %ld wrong\n", threads, calls.load() / threads,
              probes.size(), seconds, wrong.load());
  if (wrong) std::printf("first wrong: %s\n", firstWrong.c_str());
  // Generous: a leak of a few bytes a call over a million calls shows, the
  // engine's own growth under 16 attachments does not.
  const long growth = rssEnd.load() - rssWarm.load();
  std::printf("RSS after the first pass %ld KiB, at the end %ld KiB (%+ld KiB)\n", rssWarm.load(), rssEnd.load(), growth);
  const bool flat = growth < 64 * 1024;
  if (!flat) std::printf("memory grew by more than 64 MiB\n");
  const bool passed = failures == 0 && wrong == 0 && flat;
  std::printf("load: %d passed, %d failed\n", passed ? 1 : 0, passed ? 0 : 1);
  return passed ? 0 : 1;
}
