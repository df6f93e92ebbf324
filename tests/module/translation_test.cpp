// The translation files as the loaded module sees them: the probe host is
// copied into a scratch directory beside chosen files.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/module/probe_driver.h"

namespace {

namespace fs = std::filesystem;

// The probe prints a kept string as hex bytes, "-" when it is empty.
const char* const kLookUps =
    "bound\n"
    "call k UDF_Trans i:1 i:2 i:1\n"
    "call k UDF_Trans i:1 i:2 i:10\n"
    "call k UDF_Trans i:1 i:2 i:20\n"
    "call k UDF_Trans i:1 i:2 i:30\n"
    "call k UDF_Trans i:1 i:2 i:11\n"
    "call k UDF_Trans i:2 i:1 i:-5\n"
    "call k UDF_Trans i:2 i:1 i:7\n"
    "call k UDF_Trans i:1 i:1 i:1\n"
    "call k UDF_Trans i:1 i:2 i:99\n"
    "call s UDF_GetChar i:65\n"
    "unload\n";

TEST(TransModule, AGoodSetLoadsAndAnswers) {
  // The literal for number 11 is split after \x06 because the e of "eleven" is a hex digit and
  // would otherwise be read as part of the escape.
  kx_test::ProbeRun run{kx_test::ScratchDir("trans_good"),
                        {
                            // CR LF, a last line without its end, an empty text, Cyrillic.
                            {"udf_trans_p$1_l$2.ktb",
                             "1\x06one\r\n10\x06ten\r\n20\x06\r\n30\x06\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
                            {"udf_trans_p$2_l$1.ktb", "-5\x06minus five\n0\x06zero\n7\x06seven\n"},
                            // Same numbers, listed after the first: never searched.
                            {"udf_trans_z_p$1_l$2.ktb", "11\x06" "eleven\n"},
                            {"udf_trans_p$1_l$1.ktb", ""},
                        },
                        {},
                        {}};
  std::string out = kx_test::RunProbe(run, kLookUps);
  // The answers follow the order of kLookUps. Number 11 gives "-" because it stands only in the
  // file that is never searched, 1/1/1 because its file is empty, and 99 because no file holds it.
  EXPECT_EQ(out,
            "loaded\n"
            "bound 38 unbound none\n"
            "6F6E65\n"                    // one
            "74656E\n"                    // ten
            "-\n"                         // an empty text
            "D09FD180D0B8D0B2D0B5D182\n"  // Привет, as the file holds it
            "-\n"
            "6D696E75732066697665\n"  // minus five
            "736576656E\n"            // seven
            "-\n"
            "-\n"
            "41\n"
            "unloaded\n");
}

// A file whose name does not match is passed over, even though its line is well formed: start-up
// succeeds with all 38 names bound, and the nine UDF_Trans calls each print "-".
TEST(TransModule, NoFilesMeansEveryLookUpIsEmpty) {
  kx_test::ProbeRun run{kx_test::ScratchDir("trans_none"), {{"notes.txt", "1\x06x\n"}}, {}, {}};
  std::string out = kx_test::RunProbe(run, kLookUps);
  EXPECT_EQ(out, "loaded\nbound 38 unbound none\n-\n-\n-\n-\n-\n-\n-\n-\n-\n41\nunloaded\n");
}

// Every bad entry fails the start-up, binds nothing and logs its reason.
TEST(TransModule, AnyBadFileKeepsEveryEntryPointUnboundAndLogsWhy) {
  enum Kind { kFile, kDirectory, kFifo, kLink, kUnreadable };
  const std::string dir = fs::canonical(kx_test::ScratchDir("trans_bad")).string() + "/";
  const std::string bad = "udf_trans_p$1_l$3.ktb";
  const struct {
    const char* what;
    Kind kind;
    std::string name;
    std::string bytes;  // the contents, or a link's target
    std::string reason;
  } cases[] = {
      {"malformed name", kFile, "udf_trans_notes.ktb", "1\x06x\n",
       "udf_trans_notes.ktb: no \"_p$\" (in small letters) in the name"},
      {"markers in capitals", kFile, "UDF_TRANS_P$1_L$2.KTB", "1\x06x\n",
       "UDF_TRANS_P$1_L$2.KTB: no \"_p$\" (in small letters) in the name"},
      {"markers out of order", kFile, "udf_trans_l$1_p$2.ktb", "", "udf_trans_l$1_p$2.ktb: \"_l$\" before \"_p$\" in the name"},
      {"a number that is no integer text", kFile, "udf_trans_p$1_l$ 3a.ktb", "",
       "udf_trans_p$1_l$ 3a.ktb: L \" 3a\" is not an integer text"},
      {"a line end in the name", kFile, "udf_trans_p$1\n_l$3.ktb", "",
       "udf_trans_p$1\\x0A_l$3.ktb: P \"1\\x0A\" is not an integer text"},
      {"line without separator", kFile, bad, "1\x06x\nno separator\n", bad + " line 2: no separator (byte 6)"},
      {"key no integer", kFile, bad, "1\x06x\n2\x06y\n0x1G\x06z\n", bad + " line 3: key \"0x1G\" is not an integer text"},
      {"byte-order mark", kFile, bad, "\xEF\xBB\xBF" "1\x06x\n", bad + " line 1: key \"\\xEF\\xBB\\xBF1\" is not an integer text"},
      {"empty last line", kFile, bad, "1\x06x\n\n", bad + " line 2: empty line"},
      {"directory named like a file", kDirectory, bad, "", "cannot open " + dir + bad + ": not a regular file: Is a directory"},
      {"named pipe", kFifo, bad, "", "cannot open " + dir + bad + ": not a regular file: Invalid argument"},
      {"file removed since the search", kLink, bad, dir + "gone", "cannot open " + dir + bad + ": No such file or directory"},
      {"file that cannot be read", kLink, bad, "/proc/self/mem", "cannot read " + dir + bad + ": Input/output error"},
      {"unreadable file", kUnreadable, bad, "1\x06x\n", "cannot open " + dir + bad + ": Permission denied"},
  };
  for (const auto& c : cases) {
    kx_test::ProbeRun run{kx_test::ScratchDir("trans_bad"), {{"udf_trans_p$1_l$2.ktb", "10\x06ten\n"}}, {}, {}};
    const fs::path entry = fs::path(run.dir) / c.name;
    switch (c.kind) {
      case kFile: run.files[c.name] = c.bytes; break;
      case kDirectory: run.directories.push_back(c.name); break;
      case kFifo: ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); break;
      case kLink: fs::create_symlink(c.bytes, entry); break;
      case kUnreadable:
        std::ofstream(entry) << c.bytes;
        ::chmod(entry.c_str(), 0);
        run.unprivileged = true;  // root reads it all the same
        break;
    }
    std::string out = kx_test::RunProbe(run, "bound\ncall k UDF_Trans i:1 i:2 i:10\ncall s UDF_GetChar i:65\nunload\n");
    EXPECT_EQ(out, kx_test::FailedStartUp(c.reason) + "unbound UDF_Trans\nunbound UDF_GetChar\nunloaded\n") << c.what;
  }
}

TEST(TransModule, TheSearchIgnoresCaseAndTheMarkersDoNot) {
  kx_test::ProbeRun run{kx_test::ScratchDir("trans_case"),
                        {{"UDF_Trans_Menu_p$1_l$2.KTB", "10\x06" "found\n"}},
                        {},
                        {}};
  // ".KTB" is found by the search but is no ".ktb" marker: the load fails.
  EXPECT_EQ(kx_test::RunProbe(run, "bound\n"),
            kx_test::FailedStartUp("UDF_Trans_Menu_p$1_l$2.KTB: no \".ktb\" (in small letters) in the name"));
  run = {kx_test::ScratchDir("trans_case"), {{"UDF_Trans_Menu_p$1_l$2.ktb", "10\x06" "found\n"}}, {}, {}};
  EXPECT_EQ(kx_test::RunProbe(run, "bound\ncall k UDF_Trans i:1 i:2 i:10\n"),
            "loaded\nbound 38 unbound none\n666F756E64\n");
}

}  // namespace
