/*
 * Checks the mapping of DOS names, the choice of data directory and the record reader against real
 * files in a scratch directory. The data directory is one setting shared by the whole process, so
 * each test that sets it also puts it back, by hand or through the DataFiles destructor. The
 * RecordFile tests write their files under that directory and then open them by DOS name, so they
 * go through host_path as well.
 */
#include "host/dos_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>

#include "pc/program_exit.h"
#include "tests/support/fakes/temp_dir.h"

namespace lumenohm {
namespace {

namespace fs = std::filesystem;

// A temporary directory that files are written into; the data directory is put back at
// the end of the test.
class DataFiles {
 public:
  // Runs before dir_ is destroyed, so the setting no longer names the scratch directory by then.
  ~DataFiles() { set_data_directory({}); }
  const fs::path& path() const { return dir_.path(); }
  void write(const fs::path& relative, const std::string& bytes) const {
    fs::create_directories((path() / relative).parent_path());
    std::ofstream(path() / relative, std::ios::binary) << bytes;
  }

 private:
  testing::ScratchDir dir_{"lumenohm-dos"};
};

TEST(HostPath, MapsDriveCToTheDataDirectory) {
  // The directory need not exist: with one chosen, host_path only joins text and never touches the
  // disk.
  set_data_directory("/data");
  struct Case {
    const char* dos;
    const char* host;
  };
  const Case cases[] = {
      {"C:\\LUMOHM\\1RESARY.DAT", "/data/LUMOHM/1RESARY.DAT"},
      {"c:\\lumohm\\10resary.dat", "/data/LUMOHM/10RESARY.DAT"},
      {"C:\\README", "/data/README"},
  };
  for (const auto& c : cases) EXPECT_EQ(host_path(c.dos), fs::path(c.host)) << c.dos;
  set_data_directory({});
}

TEST(HostPath, RefusesNamesOutsideTheDataDirectory) {
  set_data_directory("/data");
  // Besides wrong drives and missing prefixes, these cover an empty rest ("C:\"), an empty last
  // part after a trailing backslash, a host separator inside one part ("a/../../b") and a control
  // character.
  for (const char* dos :
       {"", "C:", "C:\\", "LUMOHM\\1RESARY.DAT", "D:\\LUMOHM\\X.DAT", "C:LUMOHM\\X.DAT",
        "C:\\..\\etc\\passwd", "C:\\LUMOHM\\..\\..\\X", "C:\\.\\X", "C:\\LUMOHM\\\\X",
        "C:\\LUMOHM\\", "C:\\a/../../b", "C:\\/etc/passwd", "C:\\X\nY"}) {
    EXPECT_THROW(host_path(dos), FatalError) << dos;
  }
  set_data_directory({});
}

TEST(DataDirectory, BuildTreeFirstThenInstalledTree) {
  DataFiles dir;
  // Neither exists yet: the installed place, so a message names where the files belong.
  EXPECT_EQ(data_directory_for(dir.path() / "bin" / "lumenohm"), dir.path() / "share" / "lumenohm");
  fs::create_directories(dir.path() / "share" / "lumenohm");
  EXPECT_EQ(data_directory_for(dir.path() / "bin" / "lumenohm"), dir.path() / "share" / "lumenohm");
  // Both places now exist for the program in build, and the one beside the executable wins. The
  // program in bin had no such directory, so its answer went up one level to share.
  fs::create_directories(dir.path() / "build" / "share" / "lumenohm");
  EXPECT_EQ(data_directory_for(dir.path() / "build" / "lumenohm"),
            dir.path() / "build" / "share" / "lumenohm");
}

// Ten bytes in records of four make two whole records and a tail of two. Record 2 is read before
// record 1 to show that a read does not depend on the one before.
TEST(RecordFile, ReadsWholeRecordsByNumber) {
  DataFiles dir;
  dir.write("T/F.DAT", "AAAABBBBCC");
  set_data_directory(dir.path());
  RecordFile file;
  ASSERT_TRUE(file.open("C:\\T\\F.DAT", 4)) << file.error();
  EXPECT_EQ(file.size(), 10u);
  EXPECT_EQ(file.path(), dir.path() / "T" / "F.DAT");
  // The fifth byte stays 0 and ends the string for EXPECT_STREQ, since read fills just the four
  // bytes of a record.
  char buffer[5] = {};
  EXPECT_EQ(file.read(2, buffer), RecordFile::Read::kRecord);
  EXPECT_STREQ(buffer, "BBBB");
  EXPECT_EQ(file.read(1, buffer), RecordFile::Read::kRecord);
  EXPECT_STREQ(buffer, "AAAA");
  // The tail of two bytes is no record; nothing lies before record 1 or far past the end.
  for (long n : {3L, 4L, 0L, -1L, 1L << 62}) {
    EXPECT_EQ(file.read(n, buffer), RecordFile::Read::kEnd) << n;
  }
  file.close();
  EXPECT_EQ(file.read(1, buffer), RecordFile::Read::kEnd);
}

TEST(RecordFile, SaysWhyItCannotOpen) {
  DataFiles dir;
  set_data_directory(dir.path());
  fs::create_directories(dir.path() / "DIR");
  dir.write("FILE", "x");
  ASSERT_EQ(::mkfifo((dir.path() / "FIFO").c_str(), 0600), 0);
  struct Case {
    const char* dos;
    const char* error;
  };
  // A missing file and a missing directory both give ENOENT and so the same phrase. Using FILE as
  // a directory gives a different error, reported in the system's words. DIR and the FIFO do open,
  // and are refused by the file type check.
  const Case cases[] = {
      {"C:\\NONE.DAT", "is missing"},        {"C:\\NODIR\\NONE.DAT", "is missing"},
      {"C:\\DIR", "is not a regular file"},  {"C:\\FILE\\X", "cannot be opened: Not a directory"},
      {"C:\\FIFO", "is not a regular file"},
  };
  for (const auto& c : cases) {
    // A FIFO with no writer must not block the open.
    auto opened = std::async(std::launch::async, [&] {
      RecordFile file;
      // Braces evaluate left to right, so open has run before error() is read. The pair holds its
      // own copy of the phrase, which outlives the file.
      return std::pair{file.open(c.dos, 8), file.error()};
    });
    // Five seconds is only the limit for a blocked open. The thread must still be let go after it,
    // because get() below waits for it without a limit.
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << c.dos << " blocked the open";
      // Release the blocked reader so that the test ends.
      ::close(::open((dir.path() / "FIFO").c_str(), O_WRONLY | O_NONBLOCK));
    }
    const auto [ok, error] = opened.get();
    EXPECT_FALSE(ok) << c.dos;
    EXPECT_EQ(error, c.error) << c.dos;
  }
}

TEST(RecordFile, SaysWhenItMayNotOpen) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  DataFiles dir;
  set_data_directory(dir.path());
  dir.write("LOCKED", "12345678");
  // Taken away after the write, which needs the permission itself. The open then fails with an
  // error other than ENOENT, so the phrase carries the system's text.
  fs::permissions(dir.path() / "LOCKED", fs::perms::none);
  RecordFile file;
  EXPECT_FALSE(file.open("C:\\LOCKED", 8));
  EXPECT_EQ(file.error(), "cannot be opened: Permission denied");
}

}  // namespace
}  // namespace lumenohm
