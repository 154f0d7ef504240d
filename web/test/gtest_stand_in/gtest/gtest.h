#pragma once
// Just enough of GoogleTest's TEST and EXPECT to run a table-driven test of the program's own
// under node, where there is no GoogleTest: the same test file, built for the page's runtime.
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace gtest_stand_in {

using TestFunction = void (*)();
inline std::vector<std::pair<std::string, TestFunction>>& tests() {
  static std::vector<std::pair<std::string, TestFunction>> all;
  return all;
}
inline int& failures() {
  static int count = 0;
  return count;
}

// A failed expectation, said with what the test streams into it.
class Expectation {
 public:
  Expectation(bool failed, const char* what, const char* file, int line)
      : failed_(failed), what_(what), file_(file), line_(line) {}
  ~Expectation() {
    if (!failed_) return;
    ++failures();
    std::printf("%s:%d: failed: %s %s\n", file_, line_, what_, message_.str().c_str());
  }
  template <typename T>
  Expectation& operator<<(const T& value) {
    if (failed_) message_ << value;
    return *this;
  }

 private:
  bool failed_;
  const char* what_;
  const char* file_;
  int line_;
  std::ostringstream message_;
};

inline bool add(const char* name, TestFunction test) {
  tests().emplace_back(name, test);
  return true;
}

}  // namespace gtest_stand_in

#define TEST(suite, name)                                           \
  void suite##_##name##_test();                                     \
  [[maybe_unused]] const bool suite##_##name##_added =              \
      gtest_stand_in::add(#suite "." #name, suite##_##name##_test); \
  void suite##_##name##_test()
#define EXPECT_EQ(a, b) gtest_stand_in::Expectation(!((a) == (b)), #a " == " #b, __FILE__, __LINE__)
#define EXPECT_TRUE(a) gtest_stand_in::Expectation(!(a), #a, __FILE__, __LINE__)
