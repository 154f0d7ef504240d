#pragma once
// The standard-value tables as the generator writes them: the values of each table row of
// calc/tolerance_series.h, encoded in the file format.
#include <filesystem>
#include <span>
#include <vector>

namespace lumenohm::series {

// One record per value (calc/table_record.h).
std::vector<unsigned char> encode_table(std::span<const double> values);

// Writes one file per table into `directory` and removes any other .DAT file there, so
// that what is installed from it is what the table says. Returns the names written.
std::vector<std::filesystem::path> write_tables(const std::filesystem::path& directory);

}  // namespace lumenohm::series
