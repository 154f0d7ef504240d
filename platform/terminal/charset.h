#pragma once
// Which bytes the terminal can be sent: UTF-8, or, in any other locale, 7-bit ASCII only
// (a Latin-1 or "C" terminal would show UTF-8 as mojibake and obey its bytes 0x80-0x9F as
// C1 controls).
#include <string_view>

namespace lumenohm {

enum class Charset { kUtf8, kSevenBit };

// A locale's codeset name (nl_langinfo(CODESET)) to the bytes we may send: "UTF-8",
// "utf8" and the like -> kUtf8; everything else, the empty name included -> kSevenBit.
Charset charset_from_codeset(std::string_view codeset);

// The user's locale, from LC_ALL / LC_CTYPE / LANG. Sets the process's LC_CTYPE from the
// environment as a side effect (it is "C" until a program asks).
Charset locale_charset();

}  // namespace lumenohm
