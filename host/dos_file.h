#pragma once
// DOS file names on the host: drive C: is the program's data directory, found relative to
// the executable (<exe dir>/../share/lumenohm when installed with the usual bindir and
// datadir, <exe dir>/share/lumenohm in the build tree).
// "C:\LUMOHM\1RESARY.DAT" -> <data dir>/LUMOHM/1RESARY.DAT.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "pc/drive_c.h"

namespace lumenohm {

// The data directory: the one chosen (set_data_directory), else the default, which throws
// FatalError when the program cannot tell where it is.
std::filesystem::path data_directory();
// The data directory of a program at `executable`: the build-tree one when it exists,
// else the installed one.
std::filesystem::path data_directory_for(const std::filesystem::path& executable);

// The host path of a DOS name on drive C: (names are upper-cased, as DOS does not tell
// case). Throws FatalError for a name it cannot map, such as one with ".." or "/".
std::filesystem::path host_path(std::string_view dos_name);

// A regular file opened for reading fixed-length records by record number (from 1).
class RecordFile {
 public:
  enum class Read { kRecord, kEnd, kError };

  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile() { close(); }

  // False when the file cannot be opened for reading or is no regular file; error() says
  // why. Never blocks (a FIFO is refused, not waited on).
  bool open(std::string_view dos_name, int record_length);
  // Records n to n + count - 1 into buffer (count * record_length bytes). kEnd when they
  // are not all whole in the file; kError when reading fails (error() says why).
  Read read(long n, void* buffer, long count = 1);
  // Bytes in the file when it was opened.
  std::uintmax_t size() const { return size_; }
  // The host path of the file last opened.
  const std::filesystem::path& path() const { return path_; }
  // Why the last open or read failed, as a phrase: "is missing", "cannot be read: ...".
  const std::string& error() const { return error_; }
  void close();

 private:
  int fd_ = -1;
  int record_length_ = 0;
  std::uintmax_t size_ = 0;
  std::filesystem::path path_;
  std::string error_;
};

}  // namespace lumenohm
