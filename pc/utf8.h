#pragma once
// UTF-8, one byte at a time, as keys and typed text come in. Well-formed characters only:
// overlong forms, surrogates and values past U+10FFFF are refused, so no character can
// reach the program by two spellings.
#include <cstdint>

namespace lumenohm {

class Utf8Decoder {
 public:
  enum class Step {
    kMore,      // taken: the character goes on
    kDone,      // taken: code_point() is the whole character
    kDropped,   // the byte cannot start a character and is dropped
    kCutShort,  // the character so far is dropped; the byte was not taken and may start one
  };

  Step feed(std::uint8_t b);
  char32_t code_point() const { return code_point_; }
  bool in_character() const { return left_ > 0; }
  void reset() { left_ = 0; }

 private:
  char32_t code_point_ = 0;
  int left_ = 0;  // continuation bytes still to come
  // The range the next byte must lie in.
  std::uint8_t next_low_ = 0x80;
  std::uint8_t next_high_ = 0xBF;
};

}  // namespace lumenohm
