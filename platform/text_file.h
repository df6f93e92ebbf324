// Reading a text file line by line, as bytes, with the line rules of the
// run-time library's text files that the translation files were written for:
//
// - a line feed (10) ends a line; a carriage return (13) is never part of a
//   line: before a line feed it belongs to the line end, anywhere else it
//   is dropped and the line goes on after it;
// - the bytes after the last line feed form a last line, so a file that
//   ends with a line end has no empty line after it;
// - a byte 26 at the start of a line ends the data: neither it nor anything
//   after it is read;
// - every other byte belongs to the line, 0 included, and so does a byte 26
//   anywhere but at a line's start; a line may be of any length.
//
// No character-set conversion takes place and a byte-order mark is not
// recognised: it is read as the first bytes of the first line.
#pragma once

#include <cstddef>
#include <ctime>
#include <memory>
#include <string>
#include <system_error>

namespace platform {

class TextFile {
 public:
  // Opens the file for reading.  Throws std::system_error when it cannot be
  // opened (a path longer than the system's PATH_MAX included: "File name
  // too long"), and also when it is no regular file (a directory, a pipe, a
  // device): such an entry has no text to read, and a pipe or a device
  // could block or never end.  Symbolic links are followed.
  explicit TextFile(const std::string& path);
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  // Closes the file if Close did not; an error is ignored then.
  ~TextFile();

  // Reads the next line into `line` (without its line end).  False when the
  // data has ended; `line` is then empty.  Throws std::system_error when
  // reading fails, and also, with the code FileChangedWhileRead(), when the
  // data has ended and the file turns out to have changed since it was
  // opened, or at once when more bytes were read than it held then (see
  // text_file.cpp for what that check can and cannot see): lines read from
  // it may be cut or mixed from two versions.
  bool ReadLine(std::string& line);

  // Closes the file; throws std::system_error when closing fails.  The
  // descriptor is released either way.
  void Close();

 private:
  // Refills the buffer; false at the end of the file.
  bool Fill();

  // Fails when the file changed since it was opened: called when the data
  // has ended, and when the bytes read pass the size at the open.
  // `wholeFile`: the end of the file was read (not a byte 26 before it).
  void CheckUnchanged(bool wholeFile);

  int fd_ = -1;
  std::string path_;
  // The file as it was opened, and the bytes read from it since.
  long long size_ = 0;
  std::timespec mtime_{};
  std::timespec ctime_{};
  unsigned long long nlink_ = 0;
  long long bytesRead_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;  // the data has ended: end of file or a byte 26 at a line start
};

// The error code of a file that changed while it was read: its message says
// so, and the std::system_error names the file.
std::error_code FileChangedWhileRead();

// For tests only: called after every read(2) of a block with the path and
// the byte count it gave (0 at the end of the file), so that a test can
// change the file between two reads.  Null (the default) calls nothing.
// Set it only while no file is being read.
using AfterBlockReadHook = void (*)(const std::string& path, std::size_t bytes);
void SetAfterBlockReadHookForTests(AfterBlockReadHook hook);

}  // namespace platform
