#pragma once
// The keys of a terminal as the device hands them to the program: decoded from the bytes read,
// queued until asked for, and none kept that were typed at a screen the size notice covers,
// where Ctrl+C ends the program instead. The terminal's replies are cut out for the start-up
// answers. Pure: fed the bytes and the time, it reads and writes nothing.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/terminal/key_decoder.h"
#include "pc/device.h"

namespace lumenohm {

class TerminalKeys {
 public:
  // Bytes read at now_ms; `notice`: the size notice is up, so the keys in them are dropped.
  // True when they held a Ctrl+C at the notice, which says it ends the program.
  bool feed(std::string_view bytes, std::int64_t now_ms, bool notice);
  // Time has passed: a lone Esc becomes a key (dropped at the notice). True when a key was
  // decoded.
  bool advance(std::int64_t now_ms, bool notice);
  // The notice has come up: the keys queued were typed at a screen it now covers.
  void drop_queued() { queue_.clear(); }

  std::optional<Key> next();
  bool empty() const { return queue_.empty(); }
  // The replies read so far, taken.
  std::vector<std::string> take_replies();
  // Milliseconds from now_ms until advance has work to do; -1 when nothing is timed.
  int wait_limit_ms(std::int64_t now_ms) const { return decoder_.wait_limit_ms(now_ms); }

 private:
  // Queues the keys, unless the notice is up; true for a Ctrl+C at the notice.
  bool queue(const std::vector<Key>& decoded, bool notice);

  KeyDecoder decoder_;
  std::deque<Key> queue_;
  std::vector<std::string> replies_;
};

}  // namespace lumenohm
