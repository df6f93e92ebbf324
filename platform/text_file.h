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
#include <memory>
#include <string>

namespace platform {

// Opens `path` with open(2) `flags` whatever the path's length: a path
// longer than the system's PATH_MAX is opened one directory at a time.
// Returns the descriptor, or -1 with errno set.
int OpenWholePath(const std::string& path, int flags);

class TextFile {
 public:
  // Opens the file for reading.  Throws std::system_error when it cannot be
  // opened, and also when it is no regular file (a directory, a pipe, a
  // device): such an entry has no text to read, and a pipe or a device
  // could block or never end.  Symbolic links are followed.
  explicit TextFile(const std::string& path);
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  // Closes the file if Close did not; an error is ignored then.
  ~TextFile();

  // Reads the next line into `line` (without its line end).  False when the
  // data has ended; `line` is then empty.  Throws std::system_error when
  // reading fails.
  bool ReadLine(std::string& line);

  // Closes the file; throws std::system_error when closing fails.  The
  // descriptor is released either way.
  void Close();

 private:
  // Refills the buffer; false at the end of the file.
  bool Fill();

  int fd_ = -1;
  std::string path_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;  // the data has ended: end of file or a byte 26 at a line start
};

}  // namespace platform
