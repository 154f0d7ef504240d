// Writes the three standard-value table files into the directory given as the argument.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/standard_series.h"

namespace {

void write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  // Written beside the target and renamed, so an interrupted build leaves no short table.
  std::filesystem::path partial = path;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + partial.string());
  }
  std::filesystem::rename(partial, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path directory = argv[1];
    std::filesystem::create_directories(directory);
    for (const auto& series : lumenohm::series::all_series()) {
      write_file(directory / series.file_name,
                 lumenohm::series::encode_table(lumenohm::series::table_values(series)));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_standard_tables: %s\n", e.what());
    return 1;
  }
  return 0;
}
