// UTF-8 text as UTF-16 code units: label lengths and per-character typing count in these units.
#pragma once

#include <string>
#include <string_view>

namespace pm {

// Invalid UTF-8 bytes become U+FFFD.
std::u16string toUtf16(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view utf16);

}  // namespace pm
