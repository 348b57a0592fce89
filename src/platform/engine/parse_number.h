// A whole word read as a finite decimal number, the same on every build. from_chars is the rule;
// the browser build's libc++ lacks it for doubles, so there strtod reads a copy, refused where it
// would take more than from_chars does (leading spaces or '+', hexadecimal, over-long words).
#pragma once

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace pm {

inline std::optional<double> parseDecimal(std::string_view word) {
  double v = 0;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
  if (word.empty() || word.size() > 64 || word.front() == '+' ||
      std::isspace(static_cast<unsigned char>(word.front())) ||
      word.find_first_of("xX") != std::string_view::npos)
    return std::nullopt;
  std::string copy(word);
  char* end = nullptr;
  v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
#else
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
#endif
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace pm
