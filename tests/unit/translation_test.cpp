// The translation files and tables: integer texts, names, lines, the text
// file's line rules, the directory search, the load and the key search.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/dir_search.h"
#include "platform/module.h"
#include "platform/text_file.h"
#include "udf/qir_udf_u8.h"
#include "udf/translation.h"

namespace {

namespace fs = std::filesystem;
using qir_udf_u8::TFiles;
using qir_udf_u8::TranslationTables;
using qir_udf_u8::TTransEntry;

using namespace std::string_literals;

// A temporary directory, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (fs::temp_directory_path() / "kx_trans_XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl + "/";
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ + name, std::ios::binary) << bytes;
  }

 private:
  std::string path_;
};

// ---------------------------------------------------------------------------

TEST(TransIntegerText, ValidTexts) {
  const struct {
    std::string text;
    int32_t value;
  } cases[] = {
      {"0", 0},
      {"12", 12},
      {"007", 7},
      {" 7", 7},
      {"   -1", -1},
      {"+8", 8},
      {"-0", 0},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-000002147483648", INT32_MIN},  // leading zeros do not count
      {"$A", 10},
      {"$1F", 31},
      {"x1f", 31},
      {"X1F", 31},
      {"0x10", 16},
      {"0X1F", 31},
      {" $1F", 31},
      {"$0", 0},
      {"0x0", 0},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$7FFFFFFF", INT32_MAX},
      {"$000000000001", 1},  // nine digits and more, but eight significant at most
      {"12\0abc"s, 12},      // a byte 0 ends the text
      {"$1F\0 x"s, 31},
  };
  for (const auto& c : cases) {
    const auto v = qir_udf_u8::StrToIntStrict(c.text);
    ASSERT_TRUE(v.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(*v, c.value) << '"' << c.text << '"';
  }
}

TEST(TransIntegerText, ConversionErrors) {
  const std::string cases[] = {
      "",
      " ",
      "   ",
      "\0"s "1",
      "\t1",             // a tab is no blank
      "1 ",              // nothing after the digits
      "1\t",
      "- 5",             // no blank between sign and digits
      "+",
      "-",
      "$",
      "x",
      "0x",
      "-$1",             // no sign before a prefix
      "+$1",
      "-0x1",
      "$-1",
      "$ 1",
      "2147483648",
      "-2147483649",
      "99999999999999999999",
      "$100000000",      // nine significant hexadecimal digits
      "$FFFFFFFFF",
      "1a",
      "1F",
      "0x1G",
      "00x1",
      "1e3",
      "\xEF\xBB\xBF" "1",  // a byte-order mark
      "\xD9\xA1",          // a digit of another script
  };
  for (const auto& c : cases) EXPECT_FALSE(qir_udf_u8::StrToIntStrict(c).has_value()) << '"' << c << '"';
}

TEST(TransFileName, NumbersFromTheName) {
  const struct {
    std::string name;
    std::optional<std::pair<int32_t, int32_t>> numbers;
  } cases[] = {
      {"udf_trans_p$12_l$3.ktb", std::pair{12, 3}},
      {"udf_trans_de_p$1_l$2.ktb", std::pair{1, 2}},
      {"udf_trans_p$ 7_l$+8.ktb", std::pair{7, 8}},
      {"udf_trans_p$-1_l$0.ktb", std::pair{-1, 0}},
      {"udf_trans_p$$1F_l$0x10.ktb", std::pair{31, 16}},
      {"udf_trans_p$x1f_l$0X1F.ktb", std::pair{31, 31}},
      {"udf_trans_p$$FFFFFFFF_l$1.ktb", std::pair{-1, 1}},
      {"udf_trans_p$-2147483648_l$1.ktb", std::pair{INT32_MIN, 1}},
      {"UDF_TRANS_p$1_l$2.ktb", std::pair{1, 2}},         // only the markers are in small letters
      {"udf_trans_p$1_l$2.ktb.ktb", std::pair{1, 2}},     // after the first ".ktb" nothing counts
      {"udf_trans_p$1_l$2.ktb_p$3_l$4.ktb", std::pair{1, 2}},
      {"udf_trans_p$7 _l$8.ktb", std::nullopt},            // a blank after the number
      {"udf_trans_p$_l$8.ktb", std::nullopt},              // empty P
      {"udf_trans_p$1_l$.ktb", std::nullopt},              // empty L
      {"udf_trans_l$8_p$7.ktb", std::nullopt},             // markers out of order
      {"udf_trans_p$1.ktb_l$2.ktb", std::nullopt},
      {"udf_trans_P$7_L$8.ktb", std::nullopt},             // markers in capitals
      {"udf_trans_p$7_l$8.KTB", std::nullopt},
      {"udf_trans_p$2147483648_l$1.ktb", std::nullopt},    // out of range
      {"udf_trans_p$-$1_l$1.ktb", std::nullopt},           // a sign before a prefix
      {"udf_trans_p$$123456789_l$1.ktb", std::nullopt},    // nine significant digits
      {"udf_trans_notes.ktb", std::nullopt},
      {"udf_trans_.ktb", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto n = qir_udf_u8::ParseTranslationFileName(c.name);
    ASSERT_EQ(n.has_value(), c.numbers.has_value()) << c.name;
    if (n) {
      EXPECT_EQ(n->p, c.numbers->first) << c.name;
      EXPECT_EQ(n->l, c.numbers->second) << c.name;
    }
  }
}

TEST(TransFileName, PatternMatchesWithoutRegardToCase) {
  const struct {
    std::string name;
    bool matches;
  } cases[] = {
      {"udf_trans_p$1_l$2.ktb", true}, {"UDF_TRANS_P$1_L$2.KTB", true}, {"Udf_Trans_x.Ktb", true},
      {"udf_trans_.ktb", true},        {"udf_trans_a.ktb.ktb", true},  {"udf_trans_a.ktbx", false},
      {"udf_trans_a.ktb.bak", false},  {"xudf_trans_a.ktb", false},    {"udf_trans.ktb", false},
      {"udf_trans_a.kt", false},       {".", false},                   {"..", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::NameMatches("udf_trans_*.ktb", c.name), c.matches) << c.name;
}

TEST(TransLine, KeyAndText) {
  const struct {
    std::string line;
    int32_t key;
    std::string text;
  } cases[] = {
      {"10\x06Hello", 10, "Hello"},
      {"10\x06", 10, ""},
      {"1\x06" "a\x06" "b", 1, "a\x06" "b"},  // a second separator belongs to the text
      {"$A\x06t", 10, "t"},
      {"x1F\x06t", 31, "t"},
      {"0x1F\x06t", 31, "t"},
      {"  5\x06t", 5, "t"},
      {"-5\x06t", -5, "t"},
      {"12\0abc\x06text"s, 12, "text"},  // a byte 0 ends the key's number
      {"7\x06\xD0\x9F\xD1\x80\xD0\xB8 \0x"s, 7, "\xD0\x9F\xD1\x80\xD0\xB8 \0x"s},
  };
  for (const auto& c : cases) {
    const auto l = qir_udf_u8::ParseTranslationLine(c.line);
    ASSERT_TRUE(l.has_value()) << c.line;
    EXPECT_EQ(l->key, c.key) << c.line;
    EXPECT_EQ(std::string(l->text), c.text) << c.line;
  }
}

TEST(TransLine, LinesWithoutAValidKey) {
  const std::string cases[] = {
      "", "\x06text", "text", "10", "10 \x06t", "10\t\x06t", "\xEF\xBB\xBF" "1\x06t", "1 2\x06t", "\x1A" "1\x06t",
  };
  for (const auto& c : cases) EXPECT_FALSE(qir_udf_u8::ParseTranslationLine(c).has_value()) << c;
}

// ---------------------------------------------------------------------------

std::vector<std::string> ReadLines(const std::string& path) {
  platform::TextFile f(path);
  std::vector<std::string> lines;
  std::string line;
  while (f.ReadLine(line)) lines.push_back(line);
  EXPECT_FALSE(f.ReadLine(line));  // the end stays the end
  f.Close();
  return lines;
}

TEST(TransTextFile, LineRules) {
  using V = std::vector<std::string>;
  const struct {
    std::string bytes;
    V lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},                                 // a last line without an end
      {"a\nb\n", {"a", "b"}},                       // no empty line after the last end
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\r\nc", {"a", "b", "c"}},               // line ends mixed
      {"a\rb\n", {"ab"}},                           // a lone CR is dropped
      {"a\r\r\nb", {"a", "b"}},
      {"a\r", {"a"}},
      {"\r", {""}},
      {"a\n\n", {"a", ""}},                         // two line ends: an empty last line
      {"a\r\n\r\n", {"a", ""}},
      {"a\n\x1A" "b\n", {"a"}},                     // byte 26 at a line start ends the data
      {"\x1A" "a\n", {}},
      {"a\x1A" "b\nc\x1A", {"a\x1A" "b", "c\x1A"}},  // inside a line it is an ordinary byte
      {"a\0b\n\0"s, {"a\0b"s, "\0"s}},
      {"\xEF\xBB\xBF" "1\n", {"\xEF\xBB\xBF" "1"}},  // no byte-order mark handling
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    dir.Write("f", c.bytes);
    EXPECT_EQ(ReadLines(dir.Path() + "f"), c.lines) << c.bytes;
  }
}

TEST(TransTextFile, LongLinesAndReadBlockBoundaries) {
  ScratchDir dir;
  const std::string l255(255, 'a'), l256(256, 'b'), l100k(100000, 'c');
  dir.Write("f", l255 + "\n" + l256 + "\r\n" + l100k + "\n" + l255);
  EXPECT_EQ(ReadLines(dir.Path() + "f"), (std::vector<std::string>{l255, l256, l100k, l255}));

  // The reader fetches 64 KiB at a time: a CR LF split by a fetch, and a
  // byte 26 as the first byte of a fetch, once inside a line and once at a
  // line start.
  const std::size_t block = 64 * 1024;
  std::string splitCrLf = std::string(block - 1, 'x') + "\r\nz\n";
  dir.Write("f", splitCrLf);
  EXPECT_EQ(ReadLines(dir.Path() + "f"), (std::vector<std::string>{std::string(block - 1, 'x'), "z"}));

  std::string inside = std::string(block, 'x') + "\x1A" "y\n";
  dir.Write("f", inside);
  EXPECT_EQ(ReadLines(dir.Path() + "f"), (std::vector<std::string>{std::string(block, 'x') + "\x1A" "y"}));

  std::string atStart = std::string(block - 1, 'x') + "\n\x1A" "y\n";
  dir.Write("f", atStart);
  EXPECT_EQ(ReadLines(dir.Path() + "f"), (std::vector<std::string>{std::string(block - 1, 'x')}));
}

// The message of the std::system_error that opening or reading `path`
// throws; "" when it throws none.
std::string TextFileError(const std::string& path) {
  try {
    platform::TextFile f(path);
    std::string line;
    while (f.ReadLine(line)) {
    }
  } catch (const std::system_error& e) {
    return e.what();
  }
  return "";
}

TEST(TransTextFile, WhatCannotBeOpenedOrReadAsAFile) {
  ScratchDir dir;
  fs::create_directory(dir.Path() + "d");
  ASSERT_EQ(::mkfifo((dir.Path() + "pipe").c_str(), 0600), 0);
  fs::create_symlink(dir.Path() + "gone", dir.Path() + "dangling");
  const std::string notRegular = ": not a regular file: ";
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {dir.Path() + "missing", "cannot open " + dir.Path() + "missing: No such file or directory"},
      {dir.Path() + "dangling", "cannot open " + dir.Path() + "dangling: No such file or directory"},
      {dir.Path() + "d", "cannot open " + dir.Path() + "d" + notRegular + "Is a directory"},
      {dir.Path() + "pipe", "cannot open " + dir.Path() + "pipe" + notRegular + "Invalid argument"},
      {"/dev/zero", "cannot open /dev/zero" + notRegular + "Invalid argument"},  // would never end
      {"/proc/self/mem", "cannot read /proc/self/mem: Input/output error"},       // nothing at address 0
  };
  for (const auto& c : cases) EXPECT_EQ(TextFileError(c.path), c.message);
  if (::geteuid() != 0) {
    dir.Write("locked", "1\x06x\n");
    ::chmod((dir.Path() + "locked").c_str(), 0);
    EXPECT_EQ(TextFileError(dir.Path() + "locked"), "cannot open " + dir.Path() + "locked: Permission denied");
  }
}

// ---------------------------------------------------------------------------
// A file changed under the reader.  The reader's test hook runs after each
// read(2) of a block and here changes the file at the reads that `when`
// picks: those that gave data (from the first block on) or the one that
// found the end; `times` times at most (once by default); of the file whose
// path ends in `target`, if given.  It counts the bytes the reads gave.

enum class When { kAfterFirstBlock, kAtTheEnd };

struct ChangeUnderReader {
  static inline When when;
  static inline void (*change)(const std::string& path) = nullptr;
  static inline int changesLeft = 0;
  static inline std::string target;
  static inline std::size_t bytesRead = 0;
  static void Hook(const std::string& path, std::size_t bytes) {
    if (!path.ends_with(target)) return;
    bytesRead += bytes;
    if (changesLeft == 0 || (when == When::kAtTheEnd) != (bytes == 0)) return;
    --changesLeft;
    change(path);
  }
  ChangeUnderReader(When w, void (*c)(const std::string&), std::string t = "", int times = 1) {
    when = w;
    change = c;
    changesLeft = times;
    target = std::move(t);
    bytesRead = 0;
    platform::SetAfterBlockReadHookForTests(Hook);
  }
  ~ChangeUnderReader() {
    platform::SetAfterBlockReadHookForTests(nullptr);
    changesLeft = 0;
  }
};

void WriteAt(const std::string& path, int flags, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | flags);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

// The ways a file is rewritten in place: truncated and written again in
// part, extended, and changed at the same size, where only the times tell.
void Truncate(const std::string& path) { WriteAt(path, O_TRUNC, "1\x06" "cut\n"); }
void Grow(const std::string& path) { WriteAt(path, O_APPEND, "9\x06" "more\n"); }
// A writer that keeps appending (a log written into the directory, a copy
// still running): a block of 64 KiB at every read.
void GrowByABlock(const std::string& path) { WriteAt(path, O_APPEND, std::string(65535, 'g') + "\n"); }
void SameSize(const std::string& path) { WriteAt(path, 0, "2"); }  // the first key, 1, becomes 2
void SameSizeMtimeBack(const std::string& path) {
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  SameSize(path);
  const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};  // as touch -r would; the change time stays new
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}
void RenameANewOneOver(const std::string& path) {
  std::ofstream(path + ".new", std::ios::binary) << "1\x06" "new\n";
  ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
}

// Waits until a change made now gets another change time than the file's
// present one: file systems stamp times from a coarse clock, and a test
// that rewrites a file within the same tick would see nothing to tell.
void WaitPastChangeTime(const std::string& path) {
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  for (int i = 0; i < 2000; ++i) {
    timespec now;
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (now.tv_sec > st.st_ctim.tv_sec || (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec))
      return;
    ::usleep(1000);
  }
  FAIL() << "the clock did not pass the change time of " << path;
}

// The file's lines, or the error code reading them threw.
std::variant<std::vector<std::string>, std::error_code> TryReadLines(const std::string& path) {
  try {
    return ReadLines(path);
  } catch (const std::system_error& e) {
    return e.code();
  }
}

TEST(TransTextFile, AFileChangedWhileItIsReadFails) {
  std::string big;  // three blocks of 64 KiB and a part
  for (int key = 1; big.size() < 200000; ++key) big += std::to_string(key) + "\x06" + std::string(100, 't') + "\n";
  const std::string small = "1\x06one\n2\x06two\n";
  const struct {
    const char* what;
    void (*change)(const std::string&);
    When when;
    int times = 1;
  } changes[] = {
      {"truncated", Truncate, When::kAfterFirstBlock},
      {"truncated at the end", Truncate, When::kAtTheEnd},
      {"grown", Grow, When::kAfterFirstBlock},
      {"grown at the end", Grow, When::kAtTheEnd},
      {"same size", SameSize, When::kAfterFirstBlock},
      {"same size at the end", SameSize, When::kAtTheEnd},
      {"same size, modification time put back", SameSizeMtimeBack, When::kAfterFirstBlock},
      // Bounded at 16 MiB so that a reader that waits for the end fails the
      // check below rather than running until the disk is full.
      {"grown at every read", GrowByABlock, When::kAfterFirstBlock, 256},
  };
  ScratchDir dir;
  const std::string path = dir.Path() + "f";
  for (const std::string* contents : {&small, static_cast<const std::string*>(&big)}) {
    for (const auto& c : changes) {
      dir.Write("f", *contents);
      WaitPastChangeTime(path);
      ChangeUnderReader hook(c.when, c.change, "", c.times);
      const auto got = TryReadLines(path);
      ASSERT_TRUE(std::holds_alternative<std::error_code>(got)) << c.what << ", " << contents->size() << " bytes";
      EXPECT_EQ(std::get<std::error_code>(got), platform::FileChangedWhileRead()) << c.what;
      // The reader stops within a block (64 KiB) of passing the size it
      // opened, however long the writer goes on.
      EXPECT_LE(ChangeUnderReader::bytesRead, contents->size() + 65536) << c.what << ", " << contents->size() << " bytes";
    }
  }
  // A byte 26 ends the data before the end of the file: the times still tell.
  dir.Write("f", "1\x06one\n\x1A" "2\x06two\n");
  WaitPastChangeTime(path);
  {
    ChangeUnderReader hook(When::kAfterFirstBlock, SameSize);
    const auto got = TryReadLines(path);
    ASSERT_TRUE(std::holds_alternative<std::error_code>(got));
    EXPECT_EQ(std::get<std::error_code>(got), platform::FileChangedWhileRead());
  }
  // A file whose size says nothing of its contents fails the same way: the
  // bytes read differ from the size.
  const auto proc = TryReadLines("/proc/self/status");
  ASSERT_TRUE(std::holds_alternative<std::error_code>(proc));
  EXPECT_EQ(std::get<std::error_code>(proc), platform::FileChangedWhileRead());
}

TEST(TransTextFile, WhatIsNoChange) {
  ScratchDir dir;
  const std::string path = dir.Path() + "f";
  using V = std::vector<std::string>;
  // The hook itself changes nothing.
  dir.Write("f", "1\x06one\n");
  {
    ChangeUnderReader hook(When::kAfterFirstBlock, [](const std::string&) {});
    EXPECT_EQ(TryReadLines(path), (std::variant<V, std::error_code>(V{"1\x06one"})));
  }
  // A new file renamed over the old one, the replacement the README asks
  // for: the open file is still the old one, read whole.
  for (When when : {When::kAfterFirstBlock, When::kAtTheEnd}) {
    dir.Write("f", "1\x06old\n2\x06old\n");
    ChangeUnderReader hook(when, RenameANewOneOver);
    EXPECT_EQ(TryReadLines(path), (std::variant<V, std::error_code>(V{"1\x06old", "2\x06old"})));
    EXPECT_EQ(TryReadLines(path), (std::variant<V, std::error_code>(V{"1\x06new"})));
  }
}

// Removes `name` under the directory `parent` with everything in it,
// relative to descriptors, so that no path grows past PATH_MAX.
void RemoveTreeAt(int parent, const char* name) {
  int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (fd >= 0) {
    if (DIR* d = ::fdopendir(fd)) {
      std::vector<std::string> names;
      while (const dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.emplace_back(e->d_name);
      for (const auto& n : names)
        if (::unlinkat(::dirfd(d), n.c_str(), 0) != 0) RemoveTreeAt(::dirfd(d), n.c_str());
      ::closedir(d);
    } else {
      ::close(fd);
    }
  }
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

// A directory whose path, with its final "/", is `length` bytes long, made
// one level at a time relative to the level before, since no single call
// takes a path past PATH_MAX.
class DeepDir {
 public:
  explicit DeepDir(std::size_t length) : path_(base_.Path()) {
    int fd = ::open(path_.c_str(), O_PATH | O_DIRECTORY);
    while (path_.size() < length) {
      const std::string level(std::min<std::size_t>(kLevel, length - path_.size() - 1), 'd');
      ::mkdirat(fd, level.c_str(), 0700);
      const int next = ::openat(fd, level.c_str(), O_PATH | O_DIRECTORY);
      ::close(fd);
      fd = next;
      path_ += level + "/";
      if (top_.empty()) top_ = level;
    }
    fd_ = fd;
  }
  ~DeepDir() {
    ::close(fd_);
    const int base = ::open(base_.Path().c_str(), O_PATH | O_DIRECTORY);
    RemoveTreeAt(base, top_.c_str());
    ::close(base);
  }
  const std::string& Path() const { return path_; }
  // Writes a file into the deepest directory.
  void Write(const std::string& name, const std::string& bytes) const {
    const int fd = ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << name;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }

 private:
  static constexpr std::size_t kLevel = 200;
  ScratchDir base_;
  std::string path_;
  std::string top_;  // the first level, under which all the others lie
  int fd_ = -1;      // the deepest directory
};

// A path the system refuses as longer than PATH_MAX is a file that cannot
// be opened: the load fails with the reason.  A directory that long cannot
// be searched, so it holds no translation files, as one that cannot be
// opened for another reason.  No server runs from such a directory; the
// load only has to fail cleanly or find nothing.
TEST(TransLoad, PathsLongerThanPathMax) {
  {
    DeepDir deep(PATH_MAX + 300);
    deep.Write("udf_trans_p$1_l$2.ktb", "1\x06" "deep\n");
    EXPECT_EQ(platform::FindMatchingEntries(deep.Path(), "*"), std::vector<std::string>{});
    TranslationTables t;
    qir_udf_u8::LoadTranslationDirectory(deep.Path(), t);
    EXPECT_TRUE(t.TransFiles.empty());
  }
  {
    // The directory can be searched; its file's path is too long to open.
    DeepDir nearly(PATH_MAX - 100);
    const std::string name = "udf_trans_" + std::string(150, 'x') + "_p$1_l$2.ktb";
    ASSERT_GT(nearly.Path().size() + name.size(), static_cast<std::size_t>(PATH_MAX));
    nearly.Write(name, "1\x06" "deep\n");
    EXPECT_EQ(platform::FindMatchingEntries(nearly.Path(), "udf_trans_*.ktb"), std::vector<std::string>{name});
    EXPECT_EQ(TextFileError(nearly.Path() + name), "cannot open " + nearly.Path() + name + ": File name too long");
    TranslationTables t;
    EXPECT_THROW(qir_udf_u8::LoadTranslationDirectory(nearly.Path(), t), std::system_error);
  }
}

// ---------------------------------------------------------------------------

std::vector<std::pair<int32_t, int32_t>> Numbers(const std::vector<TFiles>& files) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const auto& f : files) out.emplace_back(f.P, f.L);
  return out;
}

TEST(TransFindFiles, OrderedByPThenLAndStableInNameOrder) {
  ScratchDir dir;
  // Listed by name: a, b, c, d, e, f give (2,1), (1,5), (-3,9), (1,2), (1,2), (1,2).
  dir.Write("udf_trans_a_p$2_l$1.ktb", "");
  dir.Write("udf_trans_b_p$1_l$5.ktb", "");
  dir.Write("udf_trans_c_p$-3_l$9.ktb", "");
  dir.Write("udf_trans_d_p$1_l$2.ktb", "");
  dir.Write("UDF_TRANS_e_p$1_l$2.ktb", "");  // 'U' sorts before 'u', byte by byte
  dir.Write("udf_trans_f_p$1_l$2.KtB", "");  // found, and ".ktb" need not be small for the search
  // Not translation files at all.
  dir.Write("udf_trans_p$1_l$1.txt", "");
  dir.Write("notes.ktb", "");
  dir.Write("xudf_trans_p$1_l$1.ktb", "");
  std::vector<TFiles> files;
  EXPECT_THROW(qir_udf_u8::FindTranslationFiles(dir.Path(), files), qir_udf_u8::TranslationError)
      << "udf_trans_f_p$1_l$2.KtB has no small \".ktb\"";
  fs::remove(dir.Path() + "udf_trans_f_p$1_l$2.KtB");
  dir.Write("udf_trans_f_p$1_l$2.ktb", "");

  qir_udf_u8::FindTranslationFiles(dir.Path(), files);
  using N = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(Numbers(files), (N{{-3, 9}, {1, 2}, {1, 2}, {1, 2}, {1, 5}, {2, 1}}));
  ASSERT_EQ(files.size(), 6u);
  EXPECT_STREQ(files[1].FileName, "UDF_TRANS_e_p$1_l$2.ktb");
  EXPECT_STREQ(files[2].FileName, "udf_trans_d_p$1_l$2.ktb");
  EXPECT_STREQ(files[3].FileName, "udf_trans_f_p$1_l$2.ktb");
  for (const auto& f : files) EXPECT_EQ(f.First, 0);
  for (const auto& f : files) EXPECT_EQ(f.Last, 0);
}

TEST(TransFindFiles, NoDirectoryOrNoMatchMeansNoFiles) {
  ScratchDir dir;
  std::vector<TFiles> files{TFiles{}};
  qir_udf_u8::FindTranslationFiles(dir.Path(), files);
  EXPECT_TRUE(files.empty());
  files.push_back(TFiles{});
  qir_udf_u8::FindTranslationFiles(dir.Path() + "missing/", files);
  EXPECT_TRUE(files.empty());
  dir.Write("plain_file", "");
  qir_udf_u8::FindTranslationFiles(dir.Path() + "plain_file/", files);  // not a directory
  EXPECT_TRUE(files.empty());
}

TEST(TransFindFiles, ALongNameIsUsedWhole) {
  ScratchDir dir;
  const std::string name = "udf_trans_" + std::string(255 - 10 - 12, 'n') + "_p$4_l$5.ktb";
  ASSERT_EQ(name.size(), 255u);
  dir.Write(name, "1\x06long\n");
  TranslationTables t;
  qir_udf_u8::LoadTranslationDirectory(dir.Path(), t);
  ASSERT_EQ(t.TransFiles.size(), 1u);
  EXPECT_EQ(t.TransFiles[0].FileName, name);
  EXPECT_STREQ(qir_udf_u8::LookUpText(t.TransFiles, t.TransEntries, 4, 5, 1), "long");
}

// ---------------------------------------------------------------------------

TEST(TransLoad, RunsFollowTheFileOrder) {
  ScratchDir dir;
  dir.Write("udf_trans_p$1_l$1.ktb", "1\x06" "a\n2\x06" "b\n3\x06" "c\n");
  dir.Write("udf_trans_p$1_l$2.ktb", "");
  dir.Write("udf_trans_p$2_l$0.ktb", "10\x06Hello\r\n11\x06");
  TranslationTables t;
  qir_udf_u8::LoadTranslationDirectory(dir.Path(), t);
  ASSERT_EQ(t.TransFiles.size(), 3u);
  EXPECT_EQ(std::pair(t.TransFiles[0].First, t.TransFiles[0].Last), std::pair(0, 2));
  EXPECT_EQ(std::pair(t.TransFiles[1].First, t.TransFiles[1].Last), std::pair(3, 2));
  EXPECT_EQ(std::pair(t.TransFiles[2].First, t.TransFiles[2].Last), std::pair(3, 4));
  EXPECT_EQ(t.EntryCount, 5);
  ASSERT_EQ(t.TransEntries.size(), 5u);
  const struct {
    int32_t key, p, l;
    const char* text;
  } expected[] = {{1, 1, 1, "a"}, {2, 1, 1, "b"}, {3, 1, 1, "c"}, {10, 2, 0, "Hello"}, {11, 2, 0, ""}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(t.TransEntries[i].Key, expected[i].key) << i;
    EXPECT_EQ(t.TransEntries[i].P, expected[i].p) << i;
    EXPECT_EQ(t.TransEntries[i].L, expected[i].l) << i;
    EXPECT_STREQ(t.TransEntries[i].Text, expected[i].text) << i;
  }
}

TEST(TransLoad, EveryTextIsAStringOfItsOwn) {
  ScratchDir dir;
  std::string big(60000, 'B');  // more than a quarter of an arena block: a block of its own
  dir.Write("udf_trans_p$1_l$1.ktb", "1\x06\n2\x06\n3\x06" + big + "\n4\x06x\n5\x06" "a\x00" "b\n"s);
  TranslationTables t;
  qir_udf_u8::LoadTranslationDirectory(dir.Path(), t);
  ASSERT_EQ(t.EntryCount, 5);
  const auto& e = t.TransEntries;
  EXPECT_NE(e[0].Text, e[1].Text);  // two empty texts, two strings
  EXPECT_STREQ(e[0].Text, "");
  EXPECT_STREQ(e[1].Text, "");
  EXPECT_EQ(std::string(e[2].Text), big);
  EXPECT_STREQ(e[3].Text, "x");
  EXPECT_EQ(std::string(e[4].Text, 4), "a\0b\0"s);  // the byte 0 is kept; the server sees "a"
}

// The server reads a text's length in 16 bits, so a text of 64 KiB or more
// would reach it cut modulo 65536, as a wrong short text.  Such a text is
// kept as every Result string is handed over: cut to at most 65,535 bytes,
// never inside a UTF-8 form, so that the server refuses it with "string right
// truncation".  Shorter texts stay whole, and the file still loads.
TEST(TransLoad, TextsTooLongToHandOverAreKeptCut) {
  // "ДаДа..." of the given length, an ASCII "x" first when it is odd.
  const auto cyrillic = [](size_t bytes) {
    std::string s(bytes % 2, 'x');
    while (s.size() < bytes) s += s.size() % 4 == bytes % 2 ? "\xD0\x94" : "\xD0\xB0";
    return s;
  };
  const struct {
    bool isCyrillic;
    size_t bytes;
    size_t kept;
  } cases[] = {
      {false, 40000, 40000}, {false, 65535, 65535}, {false, 65536, 65535}, {false, 70000, 65535},
      {true, 40000, 40000},  {true, 65535, 65535},  {true, 65536, 65534},  {true, 70000, 65534},
  };  // 65,536 Cyrillic bytes: the cut after 65,535 would split the last "Д"
  ScratchDir dir;
  std::string file = "1\x06short\n";
  std::vector<std::string> texts;
  for (const auto& c : cases) {
    texts.push_back(c.isCyrillic ? cyrillic(c.bytes) : std::string(c.bytes, 'a'));
    file += std::to_string(texts.size() + 1) + "\x06" + texts.back() + "\n";
  }
  dir.Write("udf_trans_p$1_l$1.ktb", file);
  TranslationTables t;
  qir_udf_u8::LoadTranslationDirectory(dir.Path(), t);
  ASSERT_EQ(t.EntryCount, static_cast<int32_t>(std::size(cases)) + 1);
  EXPECT_STREQ(t.TransEntries[0].Text, "short");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const std::string what = (c.isCyrillic ? "Cyrillic, " : "ASCII, ") + std::to_string(c.bytes) + " bytes";
    ASSERT_EQ(texts[i].size(), c.bytes) << what;
    const std::string kept = t.TransEntries[i + 1].Text;
    EXPECT_EQ(kept.size(), c.kept) << what;
    EXPECT_TRUE(kept == texts[i].substr(0, c.kept)) << what;
  }
}

// The message of the error the load of `dir` throws; "" when it throws
// none, or one of another kind than E.
template <class E>
std::string LoadError(const std::string& dir) {
  TranslationTables t;
  try {
    qir_udf_u8::LoadTranslationDirectory(dir, t);
  } catch (const E& e) {
    return e.what();
  }
  return "";
}

// Each failure names the file, the line and what is wrong, in one line.
TEST(TransLoad, AnyMalformedFileFailsTheWholeLoadAndSaysWhy) {
  const std::string f = "udf_trans_p$1_l$1.ktb";
  const std::string noInteger = " is not an integer text";
  const struct {
    const char* what;
    std::string name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"malformed name", "udf_trans_notes.ktb", "1\x06x\n", "udf_trans_notes.ktb: no \"_p$\" (in small letters) in the name"},
      {"name in capitals", "udf_trans_P$1_L$1.ktb", "1\x06x\n",
       "udf_trans_P$1_L$1.ktb: no \"_p$\" (in small letters) in the name"},
      {"no L marker", "udf_trans_p$1_L$1.ktb", "", "udf_trans_p$1_L$1.ktb: no \"_l$\" (in small letters) in the name"},
      {"markers out of order", "udf_trans_p$1.ktb_l$1.ktb", "", "udf_trans_p$1.ktb_l$1.ktb: \".ktb\" before \"_l$\" in the name"},
      {"P no integer text", "udf_trans_p$1x_l$1.ktb", "", "udf_trans_p$1x_l$1.ktb: P \"1x\"" + noInteger},
      {"L empty", "udf_trans_p$1_l$.ktb", "", "udf_trans_p$1_l$.ktb: L \"\"" + noInteger},
      {"line without separator", f, "1\x06x\nbad\n", f + " line 2: no separator (byte 6)"},
      {"line beginning with it", f, "\x06x\n", f + " line 1: key \"\"" + noInteger},
      {"blank after the key", f, "1 \x06x\n", f + " line 1: key \"1 \"" + noInteger},
      {"tab after the key", f, "1\t\x06x\n", f + " line 1: key \"1\\x09\"" + noInteger},
      {"byte-order mark", f, "\xEF\xBB\xBF" "1\x06x\n", f + " line 1: key \"\\xEF\\xBB\\xBF1\"" + noInteger},
      {"byte 0 in the key", f, "x\x00" "2\x06x\n"s, f + " line 1: key \"x\\x002\"" + noInteger},
      {"quotes in the key", f, "\"1\\\x06x\n", f + " line 1: key \"\\\"1\\\\\"" + noInteger},
      {"a long key", f, std::string(40, '7') + "\x06x\n",
       f + " line 1: key \"" + std::string(32, '7') + "\"... (40 bytes)" + noInteger},
      {"two line ends at the end", f, "1\x06x\r\n\r\n", f + " line 2: empty line"},
      {"an empty line inside", f, "1\x06x\n\n2\x06y\n", f + " line 2: empty line"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    dir.Write("udf_trans_p$0_l$0.ktb", "1\x06good\n");  // a good file beside it changes nothing
    dir.Write(c.name, c.bytes);
    EXPECT_EQ(LoadError<qir_udf_u8::TranslationError>(dir.Path()), c.message) << c.what;
  }
  {
    ScratchDir dir;
    fs::create_directory(dir.Path() + f);  // a directory named like a file
    EXPECT_EQ(LoadError<std::system_error>(dir.Path()),
              "cannot open " + dir.Path() + f + ": not a regular file: Is a directory");
  }
  {
    ScratchDir dir;
    fs::create_symlink(dir.Path() + "gone", dir.Path() + f);  // removed since
    EXPECT_EQ(LoadError<std::system_error>(dir.Path()), "cannot open " + dir.Path() + f + ": No such file or directory");
  }
}

// As for a file that cannot be read: the start-up fails, with a one-line
// message that names the file.  A writer that keeps appending gives the
// same error, as soon as the reader passes the size the file had when it
// was opened.
TEST(TransLoad, AFileChangedWhileItIsLoadedFailsTheLoad) {
  const struct {
    void (*change)(const std::string&);
    int times;
  } changes[] = {{Truncate, 1}, {GrowByABlock, 256}};
  const std::string changed = "1\x06one\n2\x06two\n";
  for (const auto& c : changes) {
    ScratchDir dir;
    dir.Write("udf_trans_p$1_l$1.ktb", "1\x06one\n");
    dir.Write("udf_trans_p$1_l$2.ktb", changed);
    ChangeUnderReader hook(When::kAfterFirstBlock, c.change, "udf_trans_p$1_l$2.ktb", c.times);
    TranslationTables t;
    try {
      qir_udf_u8::LoadTranslationDirectory(dir.Path(), t);
      ADD_FAILURE() << "the load succeeded";
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code(), platform::FileChangedWhileRead());
      const std::string what = e.what();
      EXPECT_EQ(what, "cannot read " + dir.Path() + "udf_trans_p$1_l$2.ktb: the file changed while it was read");
    }
    EXPECT_LE(ChangeUnderReader::bytesRead, changed.size() + 65536);  // within a block
  }
}

TEST(TransLoad, WhatIsNoError) {
  ScratchDir dir;
  dir.Write("udf_trans_p$1_l$1.ktb", "");                       // a file of 0 bytes
  dir.Write("udf_trans_p$1_l$2.ktb", "\x1A" "garbage\n\n");     // data that ends at once
  dir.Write("udf_trans_p$1_l$3.ktb", "1\x06x\r\n\x1A\r\n\r\n");  // lines followed by a byte 26
  dir.Write("udf_trans_p$1_l$4.ktb", "5\x06" "a\n1\x06" "b\n");  // keys out of order
  dir.Write(".udf_trans_p$9_l$9.ktb", "bad\n");                 // no match for the pattern
  fs::create_symlink(dir.Path() + "udf_trans_p$1_l$3.ktb", dir.Path() + "udf_trans_p$1_l$5.ktb");
  TranslationTables t;
  qir_udf_u8::LoadTranslationDirectory(dir.Path(), t);
  EXPECT_EQ(Numbers(t.TransFiles), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}));
  EXPECT_EQ(t.EntryCount, 4);
  EXPECT_STREQ(qir_udf_u8::LookUpText(t.TransFiles, t.TransEntries, 1, 3, 1), "x");
  EXPECT_STREQ(qir_udf_u8::LookUpText(t.TransFiles, t.TransEntries, 1, 5, 1), "x");
}

// ---------------------------------------------------------------------------

TEST(TransFindKeyIndex, LowerBoundWithinTheRun) {
  // Runs: 0..2 ascending with negatives, 3..2 empty, 3..6 with duplicates,
  // 7..7 one line, 8..11 out of order, 12..13 the extreme keys.
  std::vector<TTransEntry> e;
  for (int32_t k : {-5, 0, 7, 1, 1, 1, 4, 9, 5, 1, 9, 3, INT32_MIN, INT32_MAX}) e.push_back({k, 0, 0, nullptr});
  const struct {
    int32_t first, last, key, index;
  } cases[] = {
      {0, 2, -5, 0},  {0, 2, 0, 1},   {0, 2, 7, 2},   {0, 2, -6, -1}, {0, 2, 8, -1},  {0, 2, 3, -1},
      {3, 2, 7, -1},  // an empty run: not even the key the run before it ends with
      {3, 2, 1, -1},  {3, 6, 1, 3},   // the first of equal keys
      {3, 6, 4, 6},   {3, 6, 2, -1},  {3, 6, 0, -1},  {3, 6, 5, -1},  {7, 7, 9, 7},   {7, 7, 8, -1},
      {7, 7, 10, -1}, {8, 11, 9, 10}, {8, 11, 5, -1},  // present, yet reported absent
      {12, 13, INT32_MIN, 12}, {12, 13, INT32_MAX, 13}, {12, 13, 0, -1},
      {0, 13, 7, -1},  // out of order over the whole table
  };
  for (const auto& c : cases)
    EXPECT_EQ(qir_udf_u8::FindKeyIndex(e, c.first, c.last, c.key), c.index) << c.first << ".." << c.last << " " << c.key;
  // Whatever an out-of-order run gives is the key sought, inside the run.
  for (int32_t key = -2; key <= 12; ++key) {
    int32_t i = qir_udf_u8::FindKeyIndex(e, 8, 11, key);
    if (i >= 0) {
      EXPECT_TRUE(i >= 8 && i <= 11) << key;
      EXPECT_EQ(e[static_cast<std::size_t>(i)].Key, key);
    }
  }
  EXPECT_EQ(qir_udf_u8::FindKeyIndex({}, 0, -1, 0), -1);
}

TEST(TransLookUp, OnlyTheFirstFileWithTheNumbersAnswers) {
  ScratchDir dir;
  dir.Write("udf_trans_a_p$1_l$2.ktb", "-5\x06minus\n0\x06zero\n7\x06seven\n");
  dir.Write("udf_trans_b_p$1_l$2.ktb", "8\x06" "eight\n");
  dir.Write("udf_trans_p$2_l$1.ktb", "7\x06sieben\n");
  dir.Write("udf_trans_p$3_l$3.ktb", "");
  TranslationTables t;
  qir_udf_u8::LoadTranslationDirectory(dir.Path(), t);
  auto look = [&](int32_t p, int32_t l, int32_t k) -> std::optional<std::string> {
    const char* s = qir_udf_u8::LookUpText(t.TransFiles, t.TransEntries, p, l, k);
    return s ? std::optional<std::string>(s) : std::nullopt;
  };
  EXPECT_EQ(look(1, 2, -5), "minus");
  EXPECT_EQ(look(1, 2, 0), "zero");
  EXPECT_EQ(look(1, 2, 7), "seven");
  EXPECT_EQ(look(2, 1, 7), "sieben");
  EXPECT_EQ(look(1, 2, 8), std::nullopt);  // only in the second file with (1, 2)
  EXPECT_EQ(look(1, 1, 7), std::nullopt);
  EXPECT_EQ(look(3, 3, 7), std::nullopt);
  EXPECT_EQ(look(1, 2, 3), std::nullopt);
  // The text handed out is the table's own, no copy: UDF_Trans's
  // declaration has no FREE_IT, so the server frees nothing it is given.
  ASSERT_EQ(t.TransEntries[2].Key, 7);
  EXPECT_EQ(qir_udf_u8::LookUpText(t.TransFiles, t.TransEntries, 1, 2, 7), t.TransEntries[2].Text);
}

// The unit's own start-up in this process: the test binary's directory
// holds no translation file.
TEST(TransModuleState, StartUpLookUpUnloadAndFinalisation) {
  qir_udf_u8::LoadTranslationTables();
  EXPECT_EQ(platform::GetDllProc(), &qir_udf_u8::LibDllProc);
  const char* empty = qir_udf_u8::LoadedEmptyResult();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], '\0');
  const int32_t p = 1, l = 2, key = 10;
  EXPECT_EQ(qir_udf_u8::UDF_Trans(&p, &l, &key), empty);
  EXPECT_EQ(qir_udf_u8::UDF_Trans(nullptr, &l, &key), empty);
  const auto* tables = qir_udf_u8::LoadedTranslationTables();
  ASSERT_NE(tables, nullptr);
  EXPECT_TRUE(tables->TransFiles.empty());
  // The one notification the module delivers: the arrays go, the texts and
  // the empty string stay until the finalisation.
  qir_udf_u8::LibDllProc(platform::kDllProcessDetach);
  EXPECT_EQ(qir_udf_u8::LoadedEmptyResult(), empty);
  EXPECT_EQ(qir_udf_u8::UDF_Trans(&p, &l, &key), empty);
  qir_udf_u8::FinalizeUnit();
  EXPECT_EQ(qir_udf_u8::LoadedTranslationTables(), nullptr);
  EXPECT_EQ(qir_udf_u8::LoadedEmptyResult(), nullptr);
  platform::SetDllProc(nullptr);
}

}  // namespace
