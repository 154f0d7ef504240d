#include "tests/support/fakes/screen_dump.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/display_picture.h"
#include "platform/palette.h"

namespace lumenohm::testing {

std::string row_text(const Screen& screen, int row, int from, int count) {
  std::string out;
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

namespace {

void put_u32(std::string& s, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

void put_chunk(std::string& png, const char* type, const std::string& data) {
  put_u32(png, static_cast<std::uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  png += body;
  put_u32(png, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                         static_cast<uInt>(body.size()))));
}

}  // namespace

void write_png(const Screen& screen, const std::string& path) {
  write_png(kWidth, kHeight, screen.raster(), path);
}

std::vector<std::uint8_t> render_text_screen(const Screen& screen) {
  return picture_indices(screen);
}

namespace {

// A PNG of 8-bit samples: rows of `row_bytes` each, behind the IHDR of `colour_type` and the
// chunks in `before_data` (a palette, say).
void write_png_file(int width, int height, char colour_type, const std::string& before_data,
                    const std::uint8_t* rows, std::size_t row_bytes, const std::string& path) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  put_u32(ihdr, static_cast<std::uint32_t>(width));
  put_u32(ihdr, static_cast<std::uint32_t>(height));
  ihdr += '\x08';
  ihdr += colour_type;
  ihdr += std::string(3, '\0');
  put_chunk(png, "IHDR", ihdr);
  png += before_data;
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(rows + static_cast<std::size_t>(y) * row_bytes),
               row_bytes);
  }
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
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  if (std::fclose(f) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void write_png(int width, int height, const std::vector<std::uint8_t>& pixels,
               const std::string& path) {
  std::string plte;
  for (const Rgb& c : kPalette) plte += {static_cast<char>(c.r), static_cast<char>(c.g),
                                         static_cast<char>(c.b)};
  std::string chunk;
  put_chunk(chunk, "PLTE", plte);
  write_png_file(width, height, '\x03', chunk, pixels.data(), static_cast<std::size_t>(width),
                 path);
}

void write_rgb_png(int width, int height, const std::vector<std::uint8_t>& rgb,
                   const std::string& path) {
  write_png_file(width, height, '\x02', "", rgb.data(), static_cast<std::size_t>(width) * 3,
                 path);
}

}  // namespace lumenohm::testing

namespace lumenohm::testing {

namespace {

std::uint32_t get_u32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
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
  // Only what write_png writes: 8-bit palette, filter 0 on every row.
  std::string packed;
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length = get_u32(png, at);
    const std::string type = png.substr(at + 4, 4);
    if (type == "IDAT") packed += png.substr(at + 8, length);
    at += 12 + length;
  }
  std::string raw(static_cast<std::size_t>(kWidth + 1) * kHeight, '\0');
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                 reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK ||
      size != raw.size())
    return {};
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels.push_back(
          static_cast<std::uint8_t>(raw[static_cast<std::size_t>(y) * (kWidth + 1) + 1 + x]));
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
