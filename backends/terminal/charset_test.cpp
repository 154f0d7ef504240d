/*
 * Checks the choice between UTF-8 and 7-bit output at three levels: a codeset name, a locale name,
 * and the process's environment. The last test changes LC_ALL and the process locale, so it puts
 * both back in order at its end.
 */
#include "backends/terminal/charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

namespace lumenohm {
namespace {

TEST(Charset, FromCodeset) {
  struct Case {
    std::string_view codeset;
    Charset charset;
  };
  // The near misses matter: "UTF-16", "UTF-88" and "UTF" share the prefix, but only an exact 8
  // after it counts.
  const Case cases[] = {
      {"UTF-8", Charset::kUtf8},
      {"utf8", Charset::kUtf8},
      {"UTF8", Charset::kUtf8},
      {"utf-8", Charset::kUtf8},
      {"ANSI_X3.4-1968", Charset::kSevenBit},  // the "C" locale
      {"ISO-8859-1", Charset::kSevenBit},
      {"ISO-8859-15", Charset::kSevenBit},
      {"KOI8-R", Charset::kSevenBit},
      {"UTF-16", Charset::kSevenBit},
      {"UTF-88", Charset::kSevenBit},
      {"UTF", Charset::kSevenBit},
      {"", Charset::kSevenBit},
  };
  for (const Case& c : cases)
    EXPECT_EQ(charset_from_codeset(c.codeset), c.charset) << '"' << c.codeset << '"';
}

TEST(Charset, FromLocaleName) {
  struct Case {
    std::string_view name;
    Charset charset;
  };
  // The codeset lies between the dot and any @ modifier; "de_DE@euro" has no dot, so it is 7-bit.
  const Case cases[] = {
      {"en_US.UTF-8", Charset::kUtf8},    {"de_DE.utf8@euro", Charset::kUtf8},
      {"C.UTF-8", Charset::kUtf8},        {"de_DE.ISO-8859-1", Charset::kSevenBit},
      {"de_DE@euro", Charset::kSevenBit}, {"en_US", Charset::kSevenBit},
      {"C", Charset::kSevenBit},          {"POSIX", Charset::kSevenBit},
      {"", Charset::kSevenBit},
  };
  for (const Case& c : cases)
    EXPECT_EQ(charset_from_locale_name(c.name), c.charset) << '"' << c.name << '"';
}

// The process's own locale follows the environment; "C" is always there and is not UTF-8.
TEST(Charset, FollowsTheEnvironment) {
  const char* saved = std::getenv("LC_ALL");
  // Copied, because the pointer from getenv may not survive the setenv calls below.
  const std::string restore = saved ? saved : "";
  // LC_ALL outranks LC_CTYPE and LANG, so setting it alone decides the result.
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(locale_charset(), Charset::kSevenBit);
  // Not every system has C.UTF-8, so it is tried first and the check is skipped where it can't be
  // set.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) {
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(locale_charset(), Charset::kUtf8);
  }
  // A locale that is not installed still names what the terminal expects.
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  EXPECT_EQ(locale_charset(), Charset::kUtf8);
  setenv("LC_ALL", "xx_NOWHERE.ISO-8859-1", 1);
  EXPECT_EQ(locale_charset(), Charset::kSevenBit);
  // An LC_ALL that was unset is removed again, not left as an empty string.
  if (saved) setenv("LC_ALL", restore.c_str(), 1);
  else unsetenv("LC_ALL");
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace lumenohm
