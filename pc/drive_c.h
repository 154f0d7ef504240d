#pragma once
// Which host folder the PC's drive C: stands for, when one was chosen (a test, the start);
// power-on sets or forgets the choice. The PC only keeps it, in this header alone so that the
// host's side (dos_file.h), which finds the default and maps DOS names onto the folder, links
// nothing of the PC.
#include <filesystem>
#include <optional>
#include <utility>

namespace lumenohm {

// The folder chosen, or the default once dos_file.h has found it; empty before.
inline std::optional<std::filesystem::path>& chosen_data_directory() {
  static std::optional<std::filesystem::path> directory;
  return directory;
}

// The data directory; tests may point it elsewhere (an empty path restores the default).
inline void set_data_directory(std::filesystem::path directory) {
  if (directory.empty()) {
    chosen_data_directory().reset();
  } else {
    chosen_data_directory() = std::move(directory);
  }
}

}  // namespace lumenohm
