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

// Each case puts one bad entry beside a good file that does hold number 10. Both calls must still
// come back unbound, including UDF_GetChar, which needs no translation, so a single bad entry is
// shown to stop the whole start-up.
TEST(TransModule, AnyBadFileKeepsEveryEntryPointUnbound) {
  enum Kind { kFile, kDirectory, kFifo, kDanglingLink, kUnreadable };
  const struct {
    const char* what;
    Kind kind;
    std::string name;
    std::string bytes;
  } cases[] = {
      {"malformed name", kFile, "udf_trans_notes.ktb", "1\x06x\n"},
      {"markers in capitals", kFile, "UDF_TRANS_P$1_L$2.KTB", "1\x06x\n"},
      {"malformed line", kFile, "udf_trans_p$1_l$3.ktb", "1\x06x\nno separator\n"},
      {"byte-order mark", kFile, "udf_trans_p$1_l$3.ktb", "\xEF\xBB\xBF" "1\x06x\n"},
      {"empty last line", kFile, "udf_trans_p$1_l$3.ktb", "1\x06x\n\n"},
      {"directory named like a file", kDirectory, "udf_trans_p$1_l$3.ktb", ""},
      {"named pipe", kFifo, "udf_trans_p$1_l$3.ktb", ""},
      {"file removed since the search", kDanglingLink, "udf_trans_p$1_l$3.ktb", ""},
      {"unreadable file", kUnreadable, "udf_trans_p$1_l$3.ktb", "1\x06x\n"},
  };
  for (const auto& c : cases) {
    if (c.kind == kUnreadable && ::geteuid() == 0) continue;  // root reads it all the same
    // ScratchDir empties the directory on every pass, so the bad entry of one case cannot make the
    // next one pass. It also has to run before the switch, which creates some entries there
    // directly.
    kx_test::ProbeRun run{kx_test::ScratchDir("trans_bad"), {{"udf_trans_p$1_l$2.ktb", "10\x06ten\n"}}, {}, {}};
    const fs::path entry = fs::path(run.dir) / c.name;
    switch (c.kind) {
      // Plain files and directories are only noted in run, and RunProbe makes them. The other
      // kinds cannot be expressed in a ProbeRun, so they are made on the spot.
      case kFile: run.files[c.name] = c.bytes; break;
      case kDirectory: run.directories.push_back(c.name); break;
      // Nothing opens this pipe for writing, so a blocking open for reading would hang the probe,
      // and the test with it, since RunProbe waits without a time limit.
      case kFifo: ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); break;
      case kDanglingLink: fs::create_symlink(fs::path(run.dir) / "gone", entry); break;
      case kUnreadable:
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before chmod takes the permissions away.
        std::ofstream(entry) << c.bytes;
        ::chmod(entry.c_str(), 0);
        break;
    }
    std::string out = kx_test::RunProbe(run, "bound\ncall k UDF_Trans i:1 i:2 i:10\ncall s UDF_GetChar i:65\nunload\n");
    EXPECT_EQ(out.substr(0, 15), "loaded\nbound 0 ") << c.what << "\n" << out;
    // The leading newline makes the match start on a line of its own, apart from the list of names
    // that the "bound" command prints after "unbound".
    EXPECT_NE(out.find("\nunbound UDF_Trans\nunbound UDF_GetChar\nunloaded\n"), std::string::npos)
        << c.what << "\n" << out;
  }
}

TEST(TransModule, TheSearchIgnoresCaseAndTheMarkersDoNot) {
  kx_test::ProbeRun run{kx_test::ScratchDir("trans_case"),
                        {{"UDF_Trans_Menu_p$1_l$2.KTB", "10\x06" "found\n"}},
                        {},
                        {}};
  // ".KTB" is found by the search but is no ".ktb" marker: the load fails.
  EXPECT_EQ(kx_test::RunProbe(run, "bound\n").substr(0, 15), "loaded\nbound 0 ");
  // Calling ScratchDir again removes the .KTB file; left in place, it would make this second load
  // fail too. The capitals in the prefix stay, and only the ending changes between the two runs.
  run = {kx_test::ScratchDir("trans_case"), {{"UDF_Trans_Menu_p$1_l$2.ktb", "10\x06" "found\n"}}, {}, {}};
  EXPECT_EQ(kx_test::RunProbe(run, "bound\ncall k UDF_Trans i:1 i:2 i:10\n"),
            "loaded\nbound 38 unbound none\n666F756E64\n");
}

}  // namespace
