#pragma once
// For tests: a temporary data directory with a LUMOHM folder for fixture table files. It is
// the program's data directory while the object lives.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/tolerance_series.h"
#include "host/dos_file.h"
#include "tests/support/fakes/temp_dir.h"

namespace lumenohm::testing {

class TableFixtureDir {
 public:
  TableFixtureDir() {
    std::filesystem::create_directory(root_.path() / "LUMOHM");
    set_data_directory(root_.path());
  }
  ~TableFixtureDir() { set_data_directory({}); }
  TableFixtureDir(const TableFixtureDir&) = delete;
  TableFixtureDir& operator=(const TableFixtureDir&) = delete;

  std::filesystem::path path(std::string_view file) const { return root_.path() / "LUMOHM" / file; }

  // The values as 8-byte little-endian doubles.
  void write(std::string_view file, const std::vector<double>& values) const {
    std::string bytes;
    for (double value : values) {
      std::uint64_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      for (int i = 0; i < 8; ++i) bytes += static_cast<char>(bits >> (8 * i) & 0xff);
    }
    write_bytes(file, bytes);
  }
  void write_bytes(std::string_view file, std::string_view bytes) const {
    std::ofstream out(path(file), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write fixture " + std::string(file));
  }
  // Every table at once.
  void write_all(const std::vector<double>& values) const {
    for (const ToleranceSeries* row : table_rows()) write(row->file_name, values);
  }

 private:
  ScratchDir root_;
};

}  // namespace lumenohm::testing
