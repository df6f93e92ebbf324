#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfData = 26;

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

// The category of the one error that is no errno value.  A local static,
// made at its first use: a namespace-scope object of a class with a virtual
// destructor would need a static initialiser (to register that destructor),
// and the module runs none behind its unit table's back.
class TextFileCategory final : public std::error_category {
 public:
  constexpr TextFileCategory() = default;
  const char* name() const noexcept override { return "text file"; }
  std::string message(int) const override { return "the file changed while it was read"; }
};

// Read once per block, next to a read(2): an atomic costs nothing there and
// keeps a test that sets it from racing a reader on another thread.
std::atomic<AfterBlockReadHook> g_afterBlockRead{nullptr};

bool SameTime(const std::timespec& a, const std::timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Appends the bytes without any carriage return: one before the line feed
// belongs to the line end, and a lone one is dropped.
void AppendWithoutCr(std::string& line, const char* p, std::size_t n) {
  while (n > 0) {
    const void* cr = std::memchr(p, kCarriageReturn, n);
    std::size_t take = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - p) : n;
    line.append(p, take);
    if (!cr) return;
    p += take + 1;
    n -= take + 1;
  }
}

}  // namespace

TextFile::TextFile(const std::string& path) : path_(path), buffer_(new char[kBufferSize]) {
  // Non-blocking, so that a named pipe in the file's place cannot hold up
  // the open; it is refused below like every entry that is no regular file.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) ThrowErrno(errno, "cannot open " + path);
  struct stat st;
  int error = 0;
  if (::fstat(fd_, &st) != 0) error = errno;
  else if (S_ISDIR(st.st_mode)) error = EISDIR;
  else if (!S_ISREG(st.st_mode)) error = EINVAL;
  if (error != 0) {
    ::close(fd_);
    fd_ = -1;
    // fstat never fails with EISDIR or EINVAL: those two are the refusals.
    ThrowErrno(error, "cannot open " + path + (error == EISDIR || error == EINVAL ? ": not a regular file" : ""));
  }
  size_ = static_cast<long long>(st.st_size);
  mtime_ = st.st_mtim;
  ctime_ = st.st_ctim;
  nlink_ = static_cast<unsigned long long>(st.st_nlink);
}

TextFile::~TextFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextFile::Fill() {
  for (;;) {
    ssize_t n = ::read(fd_, buffer_.get(), kBufferSize);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, "cannot read " + path_);
    }
    if (AfterBlockReadHook hook = g_afterBlockRead.load(std::memory_order_acquire)) {
      hook(path_, static_cast<std::size_t>(n));
    }
    pos_ = 0;
    end_ = static_cast<std::size_t>(n);
    bytesRead_ += n;
    // Past the size at the open the file has changed for certain: fail now,
    // not at the end, which a writer that keeps appending would put off for
    // as long as it writes (holding up the start-up, the lines piling up).
    if (bytesRead_ > size_) CheckUnchanged(false);
    if (n == 0) CheckUnchanged(true);
    return n > 0;
  }
}

// The file's size, modification and change times when the data has ended
// against those at the open, and the bytes read against the size: a writer
// that truncates, extends or rewrites the file meanwhile changes one of
// them, and its lines may then be cut or come from two versions.
//
// What the check can see: every change of size, and any write or truncation
// during the read whose time stamp differs from the file's last one before
// the open.  Linux stamps files from a coarse clock (a tick of a few
// milliseconds), and some file systems keep coarser times still (FAT two
// seconds, others one), so a rewrite of the same size that lands within the
// same tick as the file's change before the open goes unseen: the coarser
// the stamps, the longer that window.  The change time cannot be set
// back by a writer, so restoring the modification time (touch -r, cp -p)
// does not hide a change; a change of the file's status alone (chmod)
// counts as a change as well.  The one exception is the link count: when it
// changed, the change time is not compared, since renaming a new file over
// this one, the safe way to replace it, stamps the old file as it unlinks
// it; the size and modification time still are.
//
// What it cannot see: a file that was half-written when it was opened and
// then left alone (the reader gets a consistent, but incomplete, file), a
// change through a shared writable mapping whose times are stamped later,
// a same-size rewrite that puts the modification time back while the link
// count changes too, and a network file system whose client answers fstat
// from a cache.  Replacing the file by renaming a complete new one over it
// is safe: the open descriptor keeps reading the old file whole.  A file
// whose reported size is not its content (as under /proc or /sys) fails the
// check too.
void TextFile::CheckUnchanged(bool wholeFile) {
  struct stat st;
  if (::fstat(fd_, &st) != 0) ThrowErrno(errno, "cannot read " + path_);
  // A new link count explains a new change time without any change of the
  // data: the file renamed over or removed, or a hard link made.
  const bool linksChanged = static_cast<unsigned long long>(st.st_nlink) != nlink_;
  const bool same = static_cast<long long>(st.st_size) == size_ && SameTime(st.st_mtim, mtime_) &&
                    (linksChanged || SameTime(st.st_ctim, ctime_)) &&
                    (wholeFile ? bytesRead_ == size_ : bytesRead_ <= size_);
  if (!same) throw std::system_error(FileChangedWhileRead(), "cannot read " + path_);
}

bool TextFile::ReadLine(std::string& line) {
  line.clear();
  if (atEnd_ || fd_ < 0) return false;
  if (pos_ == end_ && !Fill()) {
    atEnd_ = true;
    return false;
  }
  // Only a byte 26 that starts a line ends the data.  Inside a line it is an
  // ordinary byte wherever it stands (the run-time library's reader let the
  // size of its read blocks decide; one rule is easier to explain).
  if (buffer_[pos_] == kEndOfData) {
    atEnd_ = true;
    CheckUnchanged(false);
    return false;
  }
  for (;;) {
    const char* start = buffer_.get() + pos_;
    std::size_t avail = end_ - pos_;
    const void* lf = std::memchr(start, kLineFeed, avail);
    std::size_t n = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : avail;
    AppendWithoutCr(line, start, n);
    if (lf) {
      pos_ += n + 1;
      return true;
    }
    pos_ = end_;
    if (!Fill()) {
      atEnd_ = true;  // a last line without a line end
      return true;
    }
  }
}

std::error_code FileChangedWhileRead() {
  static const TextFileCategory kCategory;
  return std::error_code(1, kCategory);
}

void SetAfterBlockReadHookForTests(AfterBlockReadHook hook) { g_afterBlockRead.store(hook, std::memory_order_release); }

void TextFile::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  // Linux releases the descriptor even when close reports EINTR, and a file
  // opened only for reading has nothing left to lose then.
  if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno, "cannot close " + path_);
}

}  // namespace platform
