/*
 * Turns screens and pixel buffers into strings or PNG files, and reads palette PNGs back as one
 * index per pixel. The PNG writers all end in write_or_throw, which raises an exception when the
 * file cannot be written. read_png_indices returns an empty vector on failure instead, so
 * comparing its result with a raster also fails for a missing file.
 */
#include "tests/support/fakes/screen_dump.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "pc/cp437.h"
#include "pc/display_picture.h"
#include "pc/palette.h"
#include "png/png_writer.h"

namespace lumenohm::testing {

std::string row_text(const Screen& screen, int row, int from, int count) {
  std::string out;
  // Columns count from 1, and a count that runs past the right edge is cut there: from 78 with
  // count 10 gives columns 78 to 80.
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
      row += kHex[screen.cell(r, k).fg & 15];
      row += kHex[screen.cell(r, k).bg & 15];
    }
    rows.push_back(row);
  }
  return rows;
}

void write_png(const Screen& screen, const std::string& path) {
  write_png(kWidth, kHeight, screen.raster(), path);
}

std::vector<std::uint8_t> render_text_screen(const Screen& screen) {
  return picture_indices(screen);
}

namespace {

void write_or_throw(const std::string& path, const std::string& png) {
  if (!write_file(path, png)) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void write_png(int width, int height, const std::vector<std::uint8_t>& pixels,
               const std::string& path) {
  write_or_throw(path, palette_png(width, height, pixels, kPalette));
}

void write_rgb_png(int width, int height, const std::vector<std::uint8_t>& rgb,
                   const std::string& path) {
  write_or_throw(path, rgb_png(width, height, rgb));
}

}  // namespace lumenohm::testing

namespace lumenohm::testing {

namespace {

std::uint32_t get_u32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  // PNG numbers are big-endian: 00 00 02 80 gives 640. The unsigned cast keeps a byte of 80 hex or
  // more from sign-extending into the higher bits.
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

}  // namespace

std::vector<std::uint8_t> read_png_indices(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  std::string png;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) png.append(buf, n);
  std::fclose(f);
  // Only what write_png writes (and wrote): a 640x480 palette of 4 or 8 bits, filter 0 on
  // every row.
  std::string packed;
  int bit_depth = 8;
  // Chunks start after the 8-byte signature. Each is length, type, data and checksum, so the next
  // one lies 12 bytes plus the data length further on.
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length = get_u32(png, at);
    const std::string type = png.substr(at + 4, 4);
    if (type == "IHDR" && length >= 9) bit_depth = static_cast<unsigned char>(png[at + 16]);
    // Several IDAT chunks form one zlib stream, so they are joined before inflating.
    if (type == "IDAT") packed += png.substr(at + 8, length);
    at += 12 + length;
  }
  if (bit_depth != 4 && bit_depth != 8) return {};
  // A row takes 320 bytes at 4 bits and 640 at 8; raw adds one filter byte before each.
  const std::size_t row_bytes = static_cast<std::size_t>(kWidth) * bit_depth / 8;
  std::string raw((row_bytes + 1) * kHeight, '\0');
  uLongf size = static_cast<uLongf>(raw.size());
  // raw has exactly the expected size: a longer stream makes uncompress fail and a shorter one
  // leaves size below it, so both give the empty result.
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                 reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK ||
      size != raw.size())
    return {};
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kHeight; ++y) {
    const char* row = raw.data() + static_cast<std::size_t>(y) * (row_bytes + 1) + 1;
    for (int x = 0; x < kWidth; ++x) {
      // At 4 bits the left pixel of a pair is the high half: x = 5 reads byte 2 and, being odd,
      // takes its low half.
      const auto byte = static_cast<unsigned char>(row[x * bit_depth / 8]);
      pixels.push_back(static_cast<std::uint8_t>(bit_depth == 8 ? byte
                                                 : x % 2        ? byte & 15
                                                                : byte >> 4));
    }
  }
  return pixels;
}

std::string colour_summary(const Screen& screen) {
  std::size_t counts[16] = {};
  for (std::uint8_t p : screen.raster()) ++counts[p & 15];
  std::string out;
  for (int c = 0; c < 16; ++c)
    if (counts[c]) out += std::to_string(c) + ": " + std::to_string(counts[c]) + "\n";
  return out;
}

}  // namespace lumenohm::testing
