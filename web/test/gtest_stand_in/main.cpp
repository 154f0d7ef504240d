// Runs what TEST added, as GoogleTest's main would; the status says whether all passed.
#include <cstdio>

#include "gtest/gtest.h"

int main() {
  for (const auto& [name, test] : gtest_stand_in::tests()) {
    const int before = gtest_stand_in::failures();
    test();
    std::printf("%s %s\n", gtest_stand_in::failures() == before ? "ok  " : "FAIL", name.c_str());
  }
  return gtest_stand_in::failures() == 0 ? 0 : 1;
}
