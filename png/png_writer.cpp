/*
 * Builds complete PNG files in memory from palette indices or RGB bytes. Both encoders first lay
 * the picture out as raw rows, each behind a filter byte of 0, then hand that buffer to png_file,
 * which adds the signature and chunks. Fast packing turns the rows into differences before zlib
 * sees them; smallest packing compresses them as they are. No state is kept between calls, and
 * saving the bytes is a separate step.
 */
#include "png/png_writer.h"

#include <zlib.h>

#include <cstdio>
#include <new>
#include <utility>

namespace lumenohm {

namespace {

// Most significant byte first, as PNG stores its integers: 640 is 0x280 and goes out as 00 00 02
// 80.
void put_u32(std::string& s, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

void put_chunk(std::string& png, const char* type, const std::string& data) {
  put_u32(png, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so the body starts after the length.
  const std::size_t body = png.size();
  png.append(type, 4);
  png += data;
  put_u32(png,
          static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + body),
                                           static_cast<uInt>(png.size() - body))));
}

constexpr char kFilterNone = 0;
constexpr char kFilterUp = 2;

// Each row of `raw` (row_bytes behind a filter byte of none) as its difference from the row
// above, the first from a row of zeros.
void filter_up(std::string& raw, std::size_t row_bytes) {
  const std::size_t stride = row_bytes + 1;
  // Bottom row first: each row is changed in place and needs the one above it still unfiltered.
  // From the top down, rows would be subtracted from differences and decode wrongly.
  for (std::size_t at = raw.size(); at >= stride; at -= stride) {
    char* row = raw.data() + at - stride;
    row[0] = kFilterUp;
    // The top row has zeros above it, so its bytes already are the differences; only its filter
    // byte changes.
    if (at == stride) break;
    const char* above = row - stride;
    for (std::size_t i = 1; i <= row_bytes; ++i)
      row[i] = static_cast<char>(static_cast<unsigned char>(row[i]) -
                                 static_cast<unsigned char>(above[i]));
  }
}

std::string deflated(const std::string& raw, PngPacking packing) {
  const bool fast = packing == PngPacking::kFast;
  z_stream z{};
  // Window bits of 15 put a zlib header and checksum round the stream, as IDAT requires.
  if (deflateInit2(&z, fast ? 1 : 9, Z_DEFLATED, 15, 8, fast ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::bad_alloc();  // it fails only for want of memory
  std::string packed(deflateBound(&z, static_cast<uLong>(raw.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = static_cast<uInt>(packed.size());
  // Into a deflateBound buffer one Z_FINISH always ends the stream.
  const int rc = deflate(&z, Z_FINISH);
  // The buffer was sized for the worst case; cut it to what deflate produced.
  packed.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::bad_alloc();
  return packed;
}

// Signature, IHDR, `before_data` (a palette), the rows as one IDAT, IEND. `raw` holds the
// rows each behind a filter byte of none.
std::string png_file(int width, int height, int bit_depth, int colour_type,
                     const std::string& before_data, std::string raw, std::size_t row_bytes,
                     PngPacking packing) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  put_u32(ihdr, static_cast<std::uint32_t>(width));
  put_u32(ihdr, static_cast<std::uint32_t>(height));
  ihdr += static_cast<char>(bit_depth);
  ihdr += static_cast<char>(colour_type);
  ihdr += std::string(3, '\0');  // deflate, adaptive filters, no interlace
  put_chunk(png, "IHDR", ihdr);
  png += before_data;
  if (packing == PngPacking::kFast) filter_up(raw, row_bytes);
  put_chunk(png, "IDAT", deflated(raw, packing));
  put_chunk(png, "IEND", "");
  return png;
}

}  // namespace

std::string palette_png(int width, int height, std::span<const std::uint8_t> indices,
                        std::span<const Rgb> palette, PngPacking packing) {
  std::string plte;
  for (const Rgb& c : palette)
    plte += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
  std::string chunk;
  put_chunk(chunk, "PLTE", plte);
  const bool nibbles = palette.size() <= 16;
  // Each row starts on a whole byte, so an odd width rounds up: 7 pixels take 4 bytes, the last
  // low half left zero.
  const std::size_t row_bytes =
      nibbles ? (static_cast<std::size_t>(width) + 1) / 2 : static_cast<std::size_t>(width);
  std::string raw(static_cast<std::size_t>(height) * (row_bytes + 1), '\0');
  char* out = raw.data();
  const std::uint8_t* in = indices.data();
  for (int y = 0; y < height; ++y) {
    *out++ = kFilterNone;
    if (nibbles) {
      int x = 0;
      // The left pixel goes in the high half: indices 3 and 10 make 0x3A.
      for (; x + 1 < width; x += 2, in += 2)
        *out++ = static_cast<char>((in[0] & 15) << 4 | (in[1] & 15));
      if (x < width) *out++ = static_cast<char>((*in++ & 15) << 4);
    } else {
      for (int x = 0; x < width; ++x) *out++ = static_cast<char>(*in++);
    }
  }
  return png_file(width, height, nibbles ? 4 : 8, 3, chunk, std::move(raw), row_bytes, packing);
}

std::string rgb_png(int width, int height, std::span<const std::uint8_t> rgb, PngPacking packing) {
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 3;
  std::string raw;
  raw.reserve(static_cast<std::size_t>(height) * (row_bytes + 1));
  for (int y = 0; y < height; ++y) {
    raw += kFilterNone;
    raw.append(reinterpret_cast<const char*>(rgb.data() + y * row_bytes), row_bytes);
  }
  return png_file(width, height, 8, 2, "", std::move(raw), row_bytes, packing);
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write; it also reports
  // buffered bytes that could not be flushed.
  return std::fclose(f) == 0 && written;
}

}  // namespace lumenohm
