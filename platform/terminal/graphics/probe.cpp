#include "platform/terminal/graphics/probe.h"

#include <optional>
#include <vector>

namespace lumenohm {
namespace {

constexpr char kEsc = '\x1b';
constexpr int kMaxPixels = 32767;  // a larger size is not a real window; treat it as unknown

// Semicolon-separated decimal numbers, empty ones 0; nullopt when anything else is there.
std::optional<std::vector<int>> numbers(std::string_view s) {
  std::vector<int> out{0};
  for (char c : s) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& v = out.back();
      v = v > 100000 ? v : v * 10 + (c - '0');  // saturate instead of overflowing
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Length of a whole "ESC _ G ... ESC \" at s[0], or 0. Only printable bytes may come between.
std::size_t apc_length(std::string_view s) {
  if (s.size() < 3 || s[1] != '_' || s[2] != 'G') return 0;
  for (std::size_t i = 3; i < s.size(); ++i) {
    if (s[i] == kEsc) return i + 1 < s.size() && s[i + 1] == '\\' ? i + 2 : 0;
    if (s[i] < 0x20 || s[i] > 0x7e) return 0;
  }
  return 0;
}

// Length of a whole "ESC [ params final" at s[0], or 0.
std::size_t csi_length(std::string_view s) {
  if (s.size() < 3 || s[1] != '[') return 0;
  for (std::size_t i = 2; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x40 && c <= 0x7e) return i + 1;
    if (c < 0x20 || c > 0x3f) return 0;
  }
  return 0;
}

bool kitty_ok(std::string_view body) {  // body: what lies between "ESC _ G" and "ESC \"
  const std::size_t semi = body.find(';');
  if (semi == std::string_view::npos || body.substr(semi + 1) != "OK") return false;
  std::string_view keys = body.substr(0, semi);
  while (!keys.empty()) {
    const std::size_t comma = keys.find(',');
    if (keys.substr(0, comma) == "i=31") return true;
    keys = comma == std::string_view::npos ? std::string_view{} : keys.substr(comma + 1);
  }
  return false;
}

// Takes in a CSI reply this probe asked for; false for anything else (keys are CSIs too).
bool take_csi(std::string_view params, char final, ProbeResult& out) {
  if (final == 'c' && !params.empty() && params[0] == '?') {
    const auto n = numbers(params.substr(1));
    if (!n) return false;
    // The first number is the terminal's class; the features follow it.
    for (std::size_t i = 1; i < n->size(); ++i)
      if ((*n)[i] == 4) out.sixel = true;
    out.complete = true;
    return true;
  }
  if (final == 't') {
    const auto n = numbers(params);
    if (!n || n->size() != 3 || (*n)[0] != 4) return false;
    const int h = (*n)[1];
    const int w = (*n)[2];
    const bool sane = w > 0 && h > 0 && w <= kMaxPixels && h <= kMaxPixels;
    out.width_px = sane ? w : 0;
    out.height_px = sane ? h : 0;
    return true;
  }
  return false;
}

}  // namespace

ProbeResult parse_probe_replies(std::string_view bytes) {
  ProbeResult out;
  out.leftover.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] == kEsc) {
      const std::string_view rest = bytes.substr(i);
      if (const std::size_t n = apc_length(rest); n > 0) {
        if (kitty_ok(rest.substr(3, n - 5))) out.kitty = true;
        i += n;  // any graphics reply, an error too, is a reply and not a key
        continue;
      }
      if (const std::size_t n = csi_length(rest); n > 0) {
        if (take_csi(rest.substr(2, n - 3), rest[n - 1], out)) {
          i += n;
          continue;
        }
      }
    }
    out.leftover += bytes[i++];
  }
  return out;
}

GraphicsForm choose_graphics_form(const ProbeResult& probe, bool inside_tmux) {
  if (inside_tmux) return GraphicsForm::kCells;
  if (probe.kitty) return GraphicsForm::kKitty;
  if (probe.sixel) return GraphicsForm::kSixel;
  return GraphicsForm::kCells;
}

}  // namespace lumenohm
