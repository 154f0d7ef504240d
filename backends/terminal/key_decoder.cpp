#include "backends/terminal/key_decoder.h"

#include <algorithm>

#include "pc/cp437.h"
#include "pc/pc_keys.h"

namespace lumenohm {

namespace {

// The scan code of a cursor key's final byte, the same after CSI and SS3; 0 for none.
std::uint8_t cursor_key_scan(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'H': return kScanHome;
    case 'F': return kScanEnd;
    default: return 0;
  }
}

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kCan = 0x18;
constexpr std::uint8_t kSub = 0x1A;
constexpr std::uint8_t kBel = 0x07;
constexpr int kDefaultParam = -1;
constexpr int kParamLimit = 9999;  // larger numbers mean nothing to us; keeps ints small

bool is_unmodified(int param) { return param == kDefaultParam || param == 1; }

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::int64_t now_ms, std::vector<Key>& keys,
                      std::vector<std::string>* replies) {
  // No time-out here: bytes already read belong to what came before them, however late
  // the reader got to them. Only advance, after a quiet spell, gives up on a sequence.
  replies_ = replies;
  for (char c : bytes) feed_byte(static_cast<std::uint8_t>(c), keys);
  replies_ = nullptr;
  if (!bytes.empty()) last_byte_ms_ = now_ms;
}

void KeyDecoder::record(std::uint8_t b) {
  if (sequence_size_ < kMaxReplyBytes) sequence_[sequence_size_++] = static_cast<char>(b);
  else sequence_too_long_ = true;
}

void KeyDecoder::start_sequence() {
  sequence_size_ = 0;
  sequence_too_long_ = false;
  string_ending_ = false;
  record(kEsc);
}

void KeyDecoder::emit_reply() {
  if (replies_ && !sequence_too_long_) replies_->emplace_back(sequence_, sequence_size_);
}

void KeyDecoder::advance(std::int64_t now_ms, std::vector<Key>& keys) {
  const std::int64_t quiet = now_ms - last_byte_ms_;
  if (state_ == State::kEscape) {
    if (quiet >= kLoneEscapeMs) {
      // An Esc that closed a string (the ST never completed) is not a key press.
      if (!unusable_) keys.push_back(char_key(kEsc));
      state_ = State::kGround;
      string_ending_ = false;
    }
  } else if (state_ != State::kGround && quiet >= kStalledInputMs) {
    state_ = State::kGround;
  }
  if (after_cr_ && quiet >= kStalledInputMs) after_cr_ = false;
}

int KeyDecoder::wait_limit_ms(std::int64_t now_ms) const {
  int limit = -1;
  if (state_ == State::kEscape) limit = kLoneEscapeMs;
  else if (state_ != State::kGround || after_cr_) limit = kStalledInputMs;
  if (limit < 0) return -1;
  const std::int64_t left = last_byte_ms_ + limit - now_ms;
  return static_cast<int>(std::clamp<std::int64_t>(left, 0, limit));
}

void KeyDecoder::feed_byte(std::uint8_t b, std::vector<Key>& keys) {
  switch (state_) {
    case State::kGround: ground(b, keys); break;
    case State::kEscape: escape(b, keys); break;
    case State::kCsi: csi(b, keys); break;
    case State::kSs3: ss3(b, keys); break;
    case State::kString: string(b, keys); break;
    case State::kUtf8: utf8(b, keys); break;
  }
}

void KeyDecoder::restart(std::uint8_t b, std::vector<Key>& keys) {
  state_ = State::kGround;
  ground(b, keys);
}

void KeyDecoder::ground(std::uint8_t b, std::vector<Key>& keys) {
  const bool lf_after_cr = after_cr_ && b == '\n';
  after_cr_ = b == '\r';
  if (lf_after_cr) return;
  if (b == kEsc) {
    state_ = State::kEscape;
    unusable_ = false;
    start_sequence();
  } else if (b == '\r' || b == '\n') {
    keys.push_back(kKeyEnter);
  } else if (b == 0x7F || b == 0x08) {
    keys.push_back(kKeyBackspace);
  } else if (b == 0) {
    // Ctrl+Space: code 0 would read as an extended key.
  } else if (b < 0x80) {
    keys.push_back(char_key(b));
  } else {
    // Bytes that cannot start a character are dropped.
    utf8_.reset();
    if (utf8_.feed(b) == Utf8Decoder::Step::kMore) state_ = State::kUtf8;
  }
}

void KeyDecoder::utf8(std::uint8_t b, std::vector<Key>& keys) {
  const Utf8Decoder::Step step = utf8_.feed(b);
  if (step == Utf8Decoder::Step::kCutShort) {
    restart(b, keys);  // the broken character is dropped, the byte may start something
    return;
  }
  if (step != Utf8Decoder::Step::kDone) return;
  state_ = State::kGround;
  if (std::optional<std::uint8_t> code = cp437_from_unicode(utf8_.code_point())) {
    // Codes below 32 are picture characters on screen, but as keys they would be controls.
    if (*code >= 0x20 && *code != 0x7F) keys.push_back(char_key(*code));
  }
}

void KeyDecoder::escape(std::uint8_t b, std::vector<Key>& keys) {
  if (string_ending_) {
    if (b == '\\') {  // the string's ST: the whole string is a reply
      record(b);
      emit_reply();
      string_ending_ = false;
      state_ = State::kGround;
      return;
    }
    start_sequence();  // the string was cut short; its ESC may begin something new
  }
  switch (b) {
    case '[':
      start_csi();
      state_ = State::kCsi;
      record(b);
      return;
    case 'O':
      start_csi();
      state_ = State::kSs3;
      return;
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X':
      state_ = State::kString;  // OSC, DCS, APC, PM, SOS: terminal replies
      record(b);
      return;
    case kEsc:
      // Esc pressed twice: the first is a key, the second may start a sequence.
      if (!unusable_) keys.push_back(char_key(kEsc));
      unusable_ = false;
      start_sequence();
      return;
    default: break;
  }
  if (b >= 0x20 && b <= 0x7F) {
    state_ = State::kGround;  // Alt with a key (or the rest of an ST): not a key we use
    return;
  }
  if (!unusable_) keys.push_back(char_key(kEsc));
  restart(b, keys);
}

void KeyDecoder::start_csi() {
  std::fill(std::begin(params_), std::end(params_), kDefaultParam);
  param_count_ = 1;
  unusable_ = false;
}

void KeyDecoder::abort_sequence(std::uint8_t b, std::vector<Key>& keys) {
  if (b == kEsc) {
    state_ = State::kEscape;
    unusable_ = false;
    start_sequence();
  } else if (b == kCan || b == kSub) {
    state_ = State::kGround;
  } else {
    restart(b, keys);
  }
}

void KeyDecoder::csi(std::uint8_t b, std::vector<Key>& keys) {
  if (b >= 0x20 && b <= 0x7E) record(b);
  if (b >= '0' && b <= '9') {
    int& p = params_[param_count_ - 1];
    p = std::min(kParamLimit, (p == kDefaultParam ? 0 : p) * 10 + (b - '0'));
  } else if (b == ';') {
    if (param_count_ < kMaxParams) ++param_count_;
    else unusable_ = true;
  } else if (b >= 0x3A && b <= 0x3F) {
    unusable_ = true;  // sub-parameters, private markers: replies and modified keys
  } else if (b >= 0x20 && b <= 0x2F) {
    unusable_ = true;  // intermediate bytes
  } else if (b >= 0x40 && b <= 0x7E) {
    state_ = State::kGround;
    const std::size_t before = keys.size();
    if (!unusable_) dispatch_csi(b, keys);
    if (keys.size() == before) emit_reply();
  } else {
    abort_sequence(b, keys);
  }
}

void KeyDecoder::dispatch_csi(std::uint8_t final_byte, std::vector<Key>& keys) const {
  if (param_count_ > 2 || !is_unmodified(param_count_ == 2 ? params_[1] : kDefaultParam))
    return;  // a modifier (Shift, Ctrl, Alt) is present
  const int p = params_[0];
  if (const std::uint8_t scan = cursor_key_scan(final_byte)) {
    if (is_unmodified(p)) keys.push_back(extended_key(scan));
    return;
  }
  switch (final_byte) {
    case '~':
      switch (p) {
        case 1:
        case 7: keys.push_back(extended_key(kScanHome)); return;
        case 4:
        case 8: keys.push_back(extended_key(kScanEnd)); return;
        case 2: keys.push_back(extended_key(kScanIns)); return;
        case 3: keys.push_back(extended_key(kScanDel)); return;
        default: return;  // function keys, paste markers
      }
    default: return;  // replies (cursor position, window size) and keys we do not use
  }
}

void KeyDecoder::ss3(std::uint8_t b, std::vector<Key>& keys) {
  if (b >= 0x30 && b <= 0x3F) {
    unusable_ = true;  // some terminals send modified F1-F4 as SS3 with parameters
  } else if (b >= 0x40 && b <= 0x7E) {
    state_ = State::kGround;
    if (unusable_) return;
    if (const std::uint8_t scan = cursor_key_scan(b)) keys.push_back(extended_key(scan));
    else if (b == 'M') keys.push_back(kKeyEnter);  // keypad Enter
  } else {
    abort_sequence(b, keys);
  }
}

void KeyDecoder::string(std::uint8_t b, std::vector<Key>&) {
  if (b == kEsc) {
    // ESC ends the string (as the first half of ST); what follows is read as an escape.
    state_ = State::kEscape;
    unusable_ = true;
    string_ending_ = true;
    record(b);
  } else if (b == kBel) {
    record(b);
    emit_reply();  // OSC replies may end with BEL
    state_ = State::kGround;
  } else if (b == kCan || b == kSub) {
    state_ = State::kGround;
  } else {
    record(b);  // kept only as far as a reply may be long
  }
}

}  // namespace lumenohm
