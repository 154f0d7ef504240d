// Writes the standard-value table files into the directory given as the argument.
#include <cstdio>
#include <exception>

#include "tools/standard_series.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    lumenohm::series::write_tables(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_standard_tables: %s\n", e.what());
    return 1;
  }
  return 0;
}
