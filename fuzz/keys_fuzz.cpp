// Terminal bytes through the key decoder, with time passing as a real terminal's would,
// and every key into the line editor on the emulated screen: no crash, no undefined
// behaviour, and the entry and the cursor always stay within their limits.
//
// Input: one byte choosing the screen and where the entry starts, then pieces, each a
// header byte (length 0-31 in the low five bits), a byte of milliseconds that pass before
// the piece arrives, and the piece's bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/entry_form.h"
#include "backends/terminal/key_decoder.h"
#include "pc/console.h"
#include "pc/line_editor.h"
#include "pc/machine.h"
#include "pc/screen.h"

namespace {

using namespace lumenohm;

struct Start {
  int mode, row, column;
};

// The form's entry positions, the corners, the last row (outside the scrolling window)
// and the waiting cursor past column 80.
constexpr Start kStarts[] = {
    {kTextMode, 1, 1},
    {kTextMode, form::kDropEntry.row, form::kDropEntry.column},
    {kTextMode, form::kSupplyEntry.row, form::kSupplyEntry.column},
    {kTextMode, form::kCurrentEntry.row, form::kCurrentEntry.column},
    {kTextMode, form::kToleranceEntry.row, form::kToleranceEntry.column},
    {kTextMode, 25, 55},
    {kTextMode, 24, 80},
    {kTextMode, 25, 80},
    {kTextMode, 25, 1},
    {kTextMode, 24, kColumns + 1},
    {kTextMode, 25, kColumns + 1},
    {kGraphicsMode, 28, 56},
    {kGraphicsMode, 30, 80},
    {kGraphicsMode, 29, 80},
};

void check(bool ok) {
  if (!ok) std::abort();
}

bool known_key(const Key& k) {
  if (k.code != 0) return k.scan == 0;
  switch (k.scan) {
    case kScanHome:
    case kScanUp:
    case kScanLeft:
    case kScanRight:
    case kScanEnd:
    case kScanDown:
    case kScanIns:
    case kScanDel: return true;
    default: return false;
  }
}

class Run {
 public:
  explicit Run(const Start& start) {
    reset_machine();
    if (start.mode != kTextMode) screen().reset(start.mode);
    screen().set_cursor(start.row, start.column);
    editor_ = std::make_unique<LineEditor>(screen());
    check_screen();
  }

  void keys(std::vector<Key>& keys) {
    for (const Key& k : keys) {
      check(known_key(k));
      // Decoded keys are never DEL: Backspace arrives as 8.
      check(k.code != 0x7F);
      const LineEditor::Outcome outcome = editor_->handle(k);
      const std::string& text = editor_->text();
      check(text.size() <= kMaxEntryLength);
      // The bell only when the entry is full; Esc leaves it empty.
      if (outcome == LineEditor::Outcome::kBell) check(text.size() == kMaxEntryLength);
      if (k.code == 27) check(text.empty());
      // No control character is ever kept (and so never echoed).
      for (char c : text) check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
      check_screen();
      if (outcome == LineEditor::Outcome::kEnter) {
        // read_entry's own end of an entry, then the next entry where the cursor stands.
        finish_entry(text);
        editor_ = std::make_unique<LineEditor>(screen());
        check_screen();
      }
    }
    keys.clear();
  }

 private:
  static void check_screen() {
    const Screen& s = screen();
    check(s.cursor_row() >= 1 && s.cursor_row() <= s.rows());
    check(s.cursor_column() >= 1 && s.cursor_column() <= kColumns + 1);
  }

  std::unique_ptr<LineEditor> editor_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Run run(kStarts[data[0] % std::size(kStarts)]);
  KeyDecoder decoder;
  std::vector<Key> keys;
  std::int64_t now = 1'000;
  std::size_t i = 1;
  while (i + 2 <= size) {
    const std::size_t length = data[i] & 0x1F;
    const int pause_ms = data[i + 1];
    i += 2;
    // The back end sleeps no longer than the decoder asks, then lets it time out.
    const std::int64_t arrival = now + pause_ms;
    for (int wakeups = 0;; ++wakeups) {
      const int limit = decoder.wait_limit_ms(now);
      check(limit >= -1 && limit <= kStalledInputMs);
      if (limit < 0 || now + limit > arrival) break;
      // A wake-up that settles nothing would have the back end spin.
      check(wakeups < 4);
      now += limit;
      decoder.advance(now, keys);
    }
    now = arrival;
    const std::size_t n = std::min(length, size - i);
    std::vector<std::string> replies;
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i), n), now, keys, &replies);
    // A reply is a whole sequence from its ESC, and never longer than the decoder keeps.
    for (const std::string& reply : replies)
      check(reply.size() >= 2 && reply.size() <= kMaxReplyBytes && reply[0] == '\x1b');
    i += n;
    run.keys(keys);
  }
  // After a long quiet spell nothing may be left pending.
  now += 10'000;
  decoder.advance(now, keys);
  run.keys(keys);
  check(decoder.wait_limit_ms(now) == -1);
  return 0;
}
