// Argument values of named operations: what deferred calls, host messages, button bindings
// and the scenario runner pass to an operation found by name.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/engine/scene_error.h"

namespace pm {

using Value = std::variant<std::monostate, bool, int64_t, double, std::string>;

// Declared here because the conversions below call it before its definition.
std::string describe(const Value& v);

// Conversion of an argument to an operation's parameter type; a mismatch is a scene error.
template <class T>
T fromValue(const Value& v);

// An integer is true unless it is 0, so 2 gives true; numbers held as double and texts are
// refused.
template <>
inline bool fromValue<bool>(const Value& v) {
  if (auto b = std::get_if<bool>(&v)) return *b;
  if (auto i = std::get_if<int64_t>(&v)) return *i != 0;
  throw SceneError("expected a flag argument, got " + describe(v));
}

// A flag counts as 1 or 0. A double is refused rather than truncated, so 3.0 throws.
template <>
inline int64_t fromValue<int64_t>(const Value& v) {
  if (auto i = std::get_if<int64_t>(&v)) return *i;
  if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  throw SceneError("expected an integer argument, got " + describe(v));
}

// Goes through the int64_t conversion, so flags are accepted here too.
template <>
inline int fromValue<int>(const Value& v) {
  int64_t i = fromValue<int64_t>(v);
  // Checked before the cast, which would otherwise change the value: 2147483648 throws.
  if (i < INT32_MIN || i > INT32_MAX) throw SceneError("integer argument out of range: " + std::to_string(i));
  return static_cast<int>(i);
}

// Integers are widened, but flags are refused, unlike in the integer conversions.
template <>
inline double fromValue<double>(const Value& v) {
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  throw SceneError("expected a number argument, got " + describe(v));
}

template <>
inline float fromValue<float>(const Value& v) {
  return static_cast<float>(fromValue<double>(v));
}

// Integers and flags become text, 5 as "5" and a set flag as "true"; a double is refused.
template <>
inline std::string fromValue<std::string>(const Value& v) {
  if (auto s = std::get_if<std::string>(&v)) return *s;
  if (auto i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  throw SceneError("expected a text argument, got " + describe(v));
}

// The case numbers follow the order of the alternatives in `Value`, so the two must change
// together. Text is quoted, which tells the text "5" from the integer 5.
inline std::string describe(const Value& v) {
  switch (v.index()) {
    case 0:
      return "nothing";
    case 1:
      return std::get<bool>(v) ? "true" : "false";
    case 2:
      return std::to_string(std::get<int64_t>(v));
    case 3:
      return std::to_string(std::get<double>(v));
    default:
      return "\"" + std::get<std::string>(v) + "\"";
  }
}

}  // namespace pm
