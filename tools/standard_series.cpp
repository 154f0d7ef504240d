/*
 * Turns each row of standard values into a file of fixed-length records and makes the .DAT files
 * in the directory match the rows. write_tables creates the directory, then passes each row's
 * values through encode_table to write_file, which compares before it writes. Removal comes last,
 * so a failed write throws before an old table is deleted.
 */
#include "tools/standard_series.h"

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "calc/table_record.h"
#include "calc/tolerance_series.h"

namespace lumenohm::series {

namespace {

// A file that is missing or cannot be opened counts as different, so the caller goes on to write
// it.
bool holds(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<unsigned char> there{std::istreambuf_iterator<char>(in), {}};
  return there == bytes;
}

void write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  // Left alone when it holds the table already: the build runs this every time.
  if (holds(path, bytes)) return;
  // Written beside the target and renamed, so an interrupted build leaves no short table.
  std::filesystem::path partial = path;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last bytes while the stream can still report a failure; the destructor
    // would swallow it, and a short file would be renamed into place.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + partial.string());
  }
  std::filesystem::rename(partial, path);
}

}  // namespace

std::vector<unsigned char> encode_table(std::span<const double> values) {
  std::vector<unsigned char> bytes(values.size() * kRecordLength);
  for (std::size_t i = 0; i < values.size(); ++i)
    encode_record(values[i], &bytes[i * kRecordLength]);
  return bytes;
}

std::vector<std::filesystem::path> write_tables(const std::filesystem::path& directory) {
  std::filesystem::create_directories(directory);
  std::vector<std::filesystem::path> written;
  for (const ToleranceSeries* row : table_rows()) {
    written.push_back(directory / row->file_name);
    write_file(written.back(), encode_table(table_values(row->e_series)));
  }
  // Both sides are the directory joined with a file name, so the paths compare equal as spelled.
  const std::set<std::filesystem::path> keep(written.begin(), written.end());
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().extension() == ".DAT" && !keep.contains(entry.path()))
      std::filesystem::remove(entry.path());
  }
  return written;
}

}  // namespace lumenohm::series
