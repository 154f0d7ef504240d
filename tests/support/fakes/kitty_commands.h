#pragma once
// Reading back kitty graphics commands from what a program wrote: each APC G sequence as
// its keys and payload, with the bytes between them kept apart.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace lumenohm::testing {

struct KittyCommand {
  std::map<std::string, std::string> keys;
  std::string payload;
  std::size_t at = 0;  // offset of the sequence in the stream

  std::string key(const std::string& k, const std::string& none = "") const {
    const auto it = keys.find(k);
    return it == keys.end() ? none : it->second;
  }
};

// Every kitty graphics command in `stream`, in order; `between`, when given, gets the bytes
// that are not part of one. An unterminated sequence ends the list.
inline std::vector<KittyCommand> kitty_commands(const std::string& stream,
                                                std::string* between = nullptr) {
  std::vector<KittyCommand> out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t start = stream.find("\x1b_G", pos);
    if (between)
      between->append(stream, pos, start == std::string::npos ? std::string::npos : start - pos);
    if (start == std::string::npos) break;
    const std::size_t end = stream.find("\x1b\\", start);
    if (end == std::string::npos) break;
    KittyCommand c;
    c.at = start;
    std::size_t semi = stream.find(';', start);
    if (semi == std::string::npos || semi > end) semi = end;
    const std::string keys = stream.substr(start + 3, semi - start - 3);
    for (std::size_t k = 0; k < keys.size();) {
      std::size_t comma = keys.find(',', k);
      if (comma == std::string::npos) comma = keys.size();
      const std::string kv = keys.substr(k, comma - k);
      const std::size_t eq = kv.find('=');
      c.keys[kv.substr(0, eq)] = eq == std::string::npos ? "" : kv.substr(eq + 1);
      k = comma + 1;
    }
    if (semi < end) c.payload = stream.substr(semi + 1, end - semi - 1);
    out.push_back(std::move(c));
    pos = end + 2;
  }
  return out;
}

}  // namespace lumenohm::testing
