#pragma once
// One value handed to a record: an integer for an I item, a real for an F
// item, a text for an A item. Doubles are refused at compile time so that a
// real is always the single-precision value the program stored.

#include <cstdint>
#include <string_view>

namespace brevantis {

struct FieldValue {
  enum class Kind { integer, real, text };

  FieldValue(int32_t v) : kind(Kind::integer), i(v) {}             // NOLINT
  FieldValue(float v) : kind(Kind::real), r(v) {}                  // NOLINT
  FieldValue(std::string_view v) : kind(Kind::text), s(v) {}       // NOLINT
  FieldValue(const char* v) : kind(Kind::text), s(v) {}            // NOLINT
  FieldValue(double) = delete;

  Kind kind;
  int32_t i = 0;
  float r = 0;
  std::string_view s;
};

}  // namespace brevantis
