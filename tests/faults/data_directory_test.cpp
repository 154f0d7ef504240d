// The real program finds its tables relative to its own file: an installed tree works
// wherever it was put, through a link to the program too, and a tree without its tables
// says where it looked.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/fakes/temp_dir.h"
#include "tests/support/harness/program_driver.h"

namespace lumenohm::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNoTerminal = "lumenohm: standard input and output must be a terminal\n";

// <dir>/bin/lumenohm (a copy of the built program) and <dir>/share/lumenohm/LUMOHM/.
class InstalledTree {
 public:
  InstalledTree() {
    fs::create_directories(dir() / "bin");
    fs::create_directories(tables());
    fs::copy_file(LUMENOHM_BINARY, binary());
    fs::copy(fs::path(LUMENOHM_DATA_DIR) / "LUMOHM", tables(), fs::copy_options::recursive);
  }

  const fs::path& dir() const { return dir_.path(); }
  std::string binary() const { return (dir() / "bin" / "lumenohm").string(); }
  fs::path tables() const { return dir() / "share" / "lumenohm" / "LUMOHM"; }

 private:
  ScratchDir dir_{"lumenohm-tree"};
};

// The tables are checked before the terminal: being told to use a terminal means they were
// found and read.
TEST(DataDirectory, DefaultIsFoundFromTheExecutable) {
  InstalledTree tree;
  PlainRun run = run_without_terminal(tree.binary(), false, kWaitMs);
  EXPECT_EQ(run.err, kNoTerminal);

  // A link elsewhere (as in /usr/local/bin): the tables beside the real file count.
  // Beside the link there are none.
  const fs::path link = tree.dir() / "elsewhere" / "bin" / "lumenohm";
  fs::create_directories(link.parent_path());
  fs::create_symlink(tree.binary(), link);
  run = run_without_terminal(link.string(), false, kWaitMs);
  EXPECT_EQ(run.err, kNoTerminal);

  // Without its own tables the copy must not fall back on the build tree's.
  fs::remove_all(tree.tables());
  run = run_without_terminal(tree.binary(), false, kWaitMs);
  ASSERT_TRUE(WIFEXITED(run.status)) << "wait status " << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_NE(run.err.find((tree.tables() / "1RESARY.DAT").string()), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("is missing"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace lumenohm::testing
