#include "text/number_text.hpp"

#include <charconv>
#include <cstdio>

namespace brevantis {

// std::to_chars with a precision writes what printf writes for the same
// conversion, many times faster; the files hold hundreds of thousands of
// numbers.

std::string nine_digits(double value) {
  char buf[40];  // "-1.23456789e-308" at most
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 9);
  return std::string(buf, r.ptr);
}

std::string shortest(float value) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string float_or_nine_digits(double value) {
  const float narrow = static_cast<float>(value);
  if (static_cast<double>(narrow) == value) return shortest(narrow);
  return nine_digits(value);
}

std::string fixed(double value, int decimals) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (r.ec == std::errc()) return std::string(buf, r.ptr);
  // Longer than the buffer: printf's text, cut to the buffer as before.
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

std::string trimmed(double value, int decimals) {
  std::string t = fixed(value, decimals);
  if (t.find('.') == std::string::npos) return t;
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  return t == "-0" ? "0" : t;
}

std::string with_commas(long n) {
  std::string digits = std::to_string(n), s;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) s += ',';
    s += digits[k];
  }
  return s;
}

}  // namespace brevantis
