/*
 * Turns a screen into forms a test can compare or a person can look at: UTF-8 text rows, rows of
 * colour digits and a PNG file. Text goes cell by cell through the code page table. The PNG is
 * assembled in memory, chunk by chunk, and the file is opened only once compression has succeeded.
 */
#include "tests/support/screen_dump.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/palette.h"

namespace lumenohm::testing {

std::string row_text(const Screen& screen, int row, int from, int count) {
  std::string out;
  // Columns count from 1, and a count that runs past the last column is cut short there.
  for (int k = from; k < from + count && k <= kColumns; ++k)
    append_utf8(out, kCp437ToUnicode[screen.cell(row, k).ch]);
  return out;
}

std::vector<std::string> text_rows(const Screen& screen) {
  std::vector<std::string> rows;
  for (int r = 1; r <= screen.rows(); ++r) rows.push_back(row_text(screen, r));
  return rows;
}

std::vector<std::string> colour_rows(const Screen& screen) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::vector<std::string> rows;
  for (int r = 1; r <= screen.rows(); ++r) {
    std::string row;
    for (int k = 1; k <= kColumns; ++k) {
      // Two digits per cell, foreground first: colours 15 and 1 give "F1", so column k starts at
      // offset 2 * (k - 1).
      row += kHex[screen.cell(r, k).fg & 15];
      row += kHex[screen.cell(r, k).bg & 15];
    }
    rows.push_back(row);
  }
  return rows;
}

namespace {

void put_u32(std::string& s, std::uint32_t v) {
  // PNG integers are big-endian: 640 (0x280) is written as 00 00 02 80.
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

void put_chunk(std::string& png, const char* type, const std::string& data) {
  // The length counts the data alone, while the checksum also covers the four type letters.
  put_u32(png, static_cast<std::uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  put_u32(png, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                         static_cast<uInt>(body.size()))));
}

}  // namespace

void write_png(const Screen& screen, const std::string& path) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  put_u32(ihdr, kWidth);
  put_u32(ihdr, kHeight);
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  ihdr += std::string("\x08\x03\x00\x00\x00", 5);  // 8-bit palette
  put_chunk(png, "IHDR", ihdr);
  std::string plte;
  for (const Rgb& c : kPalette) plte += {static_cast<char>(c.r), static_cast<char>(c.g),
                                         static_cast<char>(c.b)};
  put_chunk(png, "PLTE", plte);
  std::string raw;
  for (int y = 0; y < kHeight; ++y) {
    // Every PNG row starts with a filter byte; 0 means the pixels follow unfiltered.
    raw += '\0';
    for (int x = 0; x < kWidth; ++x) raw += static_cast<char>(screen.pixel(x, y));
  }
  // Starts as the worst-case size for the buffer; compress2 replaces it with the size used, to
  // which the string is then trimmed.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                9) != Z_OK)
    throw std::runtime_error("zlib failed");
  packed.resize(size);
  put_chunk(png, "IDAT", packed);
  put_chunk(png, "IEND", "");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
}

}  // namespace lumenohm::testing
