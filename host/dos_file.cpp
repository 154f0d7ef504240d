/*
 * Turns a DOS name on drive C: into a host path and reads fixed-length records from the regular
 * file found there. RecordFile::open maps the name through host_path, which puts the upper-cased
 * parts under data_directory; read then fetches records by number from the open descriptor. A name
 * that cannot be mapped throws FatalError, while a file that cannot be opened or read is reported
 * by the return value and a phrase in error_.
 */
#include "host/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "host/executable_path.h"
#include "pc/program_exit.h"

namespace lumenohm {

namespace {

// From the executable's directory: in the build tree, and once installed (relative unless
// the install was configured with absolute directories). The build defines both.
constexpr std::string_view kBuildTreeDataDir = LUMENOHM_BUILD_TREE_DATA_DIR;
constexpr std::string_view kInstalledDataDir = LUMENOHM_INSTALLED_DATA_DIR;

[[noreturn]] void bad_name(std::string_view dos_name, std::string_view why) {
  throw FatalError("cannot map the DOS file name \"" + std::string(dos_name) +
                   "\": " + std::string(why));
}

}  // namespace

std::filesystem::path data_directory_for(const std::filesystem::path& executable) {
  const std::filesystem::path directory = executable.parent_path();
  std::filesystem::path build_tree = directory / kBuildTreeDataDir;
  std::error_code error;
  // The error_code overload turns a failed check into a plain no, so the installed directory is
  // taken instead of an exception leaving here.
  if (std::filesystem::is_directory(build_tree, error)) return build_tree;
  // Resolves ".." in the text alone, so the result need not exist: /opt/bin with ../share/lumenohm
  // gives /opt/share/lumenohm. An absolute installed directory replaces the executable's
  // altogether.
  return (directory / kInstalledDataDir).lexically_normal();
}

std::filesystem::path data_directory() {
  // A reference, so the default found by the first call is kept and later calls skip the
  // executable lookup.
  auto& directory = chosen_data_directory();
  if (!directory) directory = data_directory_for(executable_path());
  return *directory;
}

std::filesystem::path host_path(std::string_view dos_name) {
  if (dos_name.size() < 3 || std::toupper(static_cast<unsigned char>(dos_name[0])) != 'C' ||
      dos_name[1] != ':' || dos_name[2] != '\\') {
    bad_name(dos_name, "only absolute names on drive C: are known");
  }
  std::filesystem::path path = data_directory();
  std::string_view rest = dos_name.substr(3);
  // One part per round: lumohm\10resary.dat gives LUMOHM, then 10RESARY.DAT, where no backslash is
  // left and the loop ends. A trailing backslash leaves an empty rest for one more round, which is
  // refused.
  while (true) {
    const std::size_t end = rest.find('\\');
    std::string_view part = rest.substr(0, end);
    // Each part must stay one plain name inside the data directory.
    if (part.empty() || part == "." || part == "..") bad_name(dos_name, "empty or relative part");
    std::string name;
    for (char c : part) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '/' || byte < 0x20 || byte == 0x7f) bad_name(dos_name, "character not allowed");
      name += static_cast<char>(std::toupper(byte));
    }
    path /= name;
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 1);
  }
  return path;
}

bool RecordFile::open(std::string_view dos_name, int record_length) {
  close();
  path_ = host_path(dos_name);
  error_.clear();
  if (record_length <= 0) throw FatalError("record length must be positive");
  record_length_ = record_length;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    error_ =
        errno == ENOENT ? "is missing" : std::string("cannot be opened: ") + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    // The phrase is built before close(), which may change errno.
    error_ = std::string("cannot be opened: ") + std::strerror(errno);
    close();
    return false;
  }
  // A directory opens read-only without an error, so it is refused only here.
  if (!S_ISREG(info.st_mode)) {
    error_ = "is not a regular file";
    close();
    return false;
  }
  size_ = static_cast<std::uintmax_t>(info.st_size);
  return true;
}

RecordFile::Read RecordFile::read(long n, void* buffer, long count) {
  // The closed file is tested first because record_length_ may still be 0 and the last test
  // divides by it. That test bounds n + count, so neither length nor offset below can overflow.
  if (fd_ < 0 || n < 1 || count < 1 ||
      n > std::numeric_limits<off_t>::max() / record_length_ - count) {
    return Read::kEnd;
  }
  const auto length = static_cast<std::size_t>(record_length_) * static_cast<std::size_t>(count);
  const auto offset = static_cast<off_t>(n - 1) * record_length_;
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  // pread may return fewer bytes than asked, so it is repeated from where it stopped. On kEnd or
  // kError the buffer may already hold part of the data.
  while (done < length) {
    const ssize_t got =
        ::pread(fd_, bytes + done, length - done, offset + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      error_ = std::string("cannot be read: ") + std::strerror(errno);
      return Read::kError;
    }
    // A short tail is no record: the file holds no whole record n.
    if (got == 0) return Read::kEnd;
    done += static_cast<std::size_t>(got);
  }
  return Read::kRecord;
}

// May be called repeatedly, as fd_ is -1 after the first time. path_ and error_ stay, so open can
// close a refused file and still say why.
void RecordFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

}  // namespace lumenohm
