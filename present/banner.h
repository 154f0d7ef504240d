#pragma once
// The program's banner, over the form and over the result alike.
#include <string>
#include <string_view>

#include "pc/screen_text.h"

namespace lumenohm {

inline constexpr std::string_view kBanner = "VRNK - LUMENOHM";

// The row it fills: 30 blanks, the name, blanks to column 80.
inline std::string banner_row() { return padded(blanks(30) + std::string(kBanner), 80); }

}  // namespace lumenohm
