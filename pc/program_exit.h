#pragma once
// How the program ends: thrown, and caught in main (or a test) after the stack has unwound.
#include <stdexcept>
#include <string>

namespace lumenohm {

struct ProgramExit {
  int status = 0;
};

// A condition the program cannot go on from (a broken table file, an illegal call).
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lumenohm
