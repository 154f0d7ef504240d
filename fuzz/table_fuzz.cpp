// The table reader and the lookup on arbitrary file contents: they end with a value or a
// FatalError, never a crash, a hang or a read past the end.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "calc/standard_value.h"
#include "cycle/cycle_state.h"
#include "host/dos_file.h"
#include "pc/program_exit.h"

namespace {

std::filesystem::path table_path() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() /
             ("lumenohm-table-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "LUMOHM");
    lumenohm::set_data_directory(d);
    return d;
  }();
  return dir / "LUMOHM" / "1RESARY.DAT";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  float exact;
  std::memcpy(&exact, data, sizeof exact);
  if (!std::isfinite(exact)) return 0;  // the computation never hands over a non-finite value
  {
    std::ofstream out(table_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 4), static_cast<std::streamsize>(size - 4));
  }
  lumenohm::CycleState& state = lumenohm::cycle_state();
  state = {};
  state.exact_resistance = exact;
  try {
    lumenohm::select_standard_value(1);
    if (!std::isfinite(state.chosen_resistance)) std::abort();
  } catch (const lumenohm::FatalError&) {
  }
  return 0;
}
