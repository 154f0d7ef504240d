/*
 * Bytes and elapsed time both pass through decoder_, and the keys that come out meet in queue(),
 * which alone decides whether they wait for next() or are dropped.
 */
#include "backends/terminal/terminal_keys.h"

#include <utility>

namespace lumenohm {

namespace {
constexpr std::uint8_t kCtrlC = 3;
}  // namespace

bool TerminalKeys::feed(std::string_view bytes, std::int64_t now_ms, bool notice) {
  std::vector<Key> decoded;
  decoder_.feed(bytes, now_ms, decoded, &replies_);
  return queue(decoded, notice);
}

bool TerminalKeys::advance(std::int64_t now_ms, bool notice) {
  std::vector<Key> decoded;
  decoder_.advance(now_ms, decoded);
  queue(decoded, notice);
  // True even when queue() has just dropped the key, so the caller can't take it to mean that
  // next() has one.
  return !decoded.empty();
}

bool TerminalKeys::queue(const std::vector<Key>& decoded, bool notice) {
  if (!notice) {
    queue_.insert(queue_.end(), decoded.begin(), decoded.end());
    return false;
  }
  // The notice says Ctrl+C ends the program; it does so even where it comes as a byte.
  for (const Key& key : decoded)
    if (key == char_key(kCtrlC)) return true;
  return false;
}

std::optional<Key> TerminalKeys::next() {
  if (queue_.empty()) return std::nullopt;
  const Key key = queue_.front();
  queue_.pop_front();
  return key;
}

// The exchange leaves replies_ empty, so each reply is handed over once.
std::vector<std::string> TerminalKeys::take_replies() { return std::exchange(replies_, {}); }

}  // namespace lumenohm
