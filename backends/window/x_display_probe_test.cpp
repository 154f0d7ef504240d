/*
 * Checks the parsing of DISPLAY values and the three outcomes of a probe against real local
 * sockets in a scratch directory. Listener supplies a server that never accepts, which gives
 * silence; with a thread that accepts, it becomes one that replies or hangs up.
 */
#include "backends/window/x_display_probe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "tests/support/fakes/temp_dir.h"

namespace lumenohm {
namespace {

TEST(XDisplayAddress, TheFormsXlibReads) {
  struct Case {
    const char* display;
    std::optional<XDisplayAddress> address;
  };
  // Local rows keep an empty host and port 0, as == compares these too.
  const Case cases[] = {
      {":0", XDisplayAddress{true, "", 0, 0}},
      {":457.1", XDisplayAddress{true, "", 0, 457}},
      {"unix:3", XDisplayAddress{true, "", 0, 3}},
      {"unix/:3", XDisplayAddress{true, "", 0, 3}},
      {"localhost:10.0", XDisplayAddress{false, "localhost", 6010, 10}},  // ssh's forwarding
      {"tcp/example.org:2", XDisplayAddress{false, "example.org", 6002, 2}},
      {"[::1]:1", XDisplayAddress{false, "::1", 6001, 1}},
      {"inet6/[::1]:1", XDisplayAddress{false, "::1", 6001, 1}},
      {"host::0", std::nullopt},  // DECnet
      {"/tmp/launch-x/org.x:0", std::nullopt},
      {"", std::nullopt},
      {":", std::nullopt},
      {":x", std::nullopt},
      {"0", std::nullopt},
      {"weird/host:0", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(x_display_address(c.display), c.address) << c.display;
}

// A listening socket in a scratch directory; the kernel takes connections into its queue
// whether or not anyone accepts them.
class Listener {
 public:
  explicit Listener(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // One byte short of the array, so the zero from the initialiser still ends a long path.
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(listen(fd_, 4), 0);
  }
  ~Listener() { close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_;
};

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

TEST(ProbeXSocket, SilenceIsToldFromAnAnswerAndFromNothing) {
  const testing::ScratchDir dir("x-probe");
  const std::string path = (dir.path() / "X0").string();
  EXPECT_EQ(probe_x_socket(path, 200), XProbe::kNoConnection) << "nothing there";
  {
    const Listener silent(path);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(probe_x_socket(path, 200), XProbe::kNoAnswer);
    // Slightly under 200, since ms_left cuts the remaining time down to whole milliseconds.
    EXPECT_GE(ms_since(start), 190);
    EXPECT_LT(ms_since(start), 1000);
  }
  // Closing a socket leaves its file behind, and bind fails on a path that exists.
  unlink(path.c_str());
  for (bool hang_up : {false, true}) {
    SCOPED_TRACE(hang_up ? "hangs up" : "answers");
    const Listener server(path);
    std::thread serve([&] {
      const int c = accept(server.fd(), nullptr, nullptr);
      char setup[12];
      EXPECT_EQ(read(c, setup, sizeof setup), 12);
      EXPECT_EQ(setup[0], 'l');
      EXPECT_EQ(setup[2], 11);  // protocol 11
      if (!hang_up) {
        EXPECT_EQ(write(c, "\0", 1), 1);  // "Failed", which is an answer
      }
      // When nothing was written, this close is what wakes the probe's poll.
      close(c);
    });
    // A generous limit that costs no time, as the probe returns on the first sign from the server.
    EXPECT_EQ(probe_x_socket(path, 2000), XProbe::kAnswered);
    // Joined before the Listener goes, because the thread uses it by reference.
    serve.join();
    unlink(path.c_str());
  }
}

}  // namespace
}  // namespace lumenohm
