#include "platform/terminal/charset.h"

#include <langinfo.h>

#include <clocale>

namespace lumenohm {

Charset charset_from_codeset(std::string_view codeset) {
  // Case and the dash vary by system ("UTF-8", "utf8", "UTF8"); nothing else is UTF-8.
  std::string_view rest = codeset;
  auto take = [&rest](char lower) {
    if (rest.empty() || (rest.front() | 0x20) != lower) return false;
    rest.remove_prefix(1);
    return true;
  };
  if (!take('u') || !take('t') || !take('f')) return Charset::kSevenBit;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '_')) rest.remove_prefix(1);
  return rest == "8" ? Charset::kUtf8 : Charset::kSevenBit;
}

Charset locale_charset() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return Charset::kSevenBit;
  const char* codeset = nl_langinfo(CODESET);
  return charset_from_codeset(codeset ? codeset : "");
}

}  // namespace lumenohm
