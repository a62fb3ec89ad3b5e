#include "text/field_editing.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace brevantis {
namespace {

std::string asterisks(int w) { return std::string(w > 0 ? w : 0, '*'); }

std::string right_aligned(const std::string& text, int w) {
  if (static_cast<int>(text.size()) > w) return asterisks(w);
  return std::string(w - text.size(), ' ') + text;
}

std::string edit_not_finite(float value, int w) {
  if (w < 3) return asterisks(w);
  if (std::isnan(value)) return right_aligned("NaN", w);
  if (value > 0) return right_aligned(w >= 8 ? "Infinity" : "Inf", w);
  if (w >= 9) return right_aligned("-Infinity", w);
  if (w >= 4) return right_aligned("-Inf", w);
  return asterisks(w);
}

// Adds one unit in the last place of a string of decimal digits; a carry out
// of the first digit adds a leading 1.
void increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::string edit_integer(int32_t value, int w) {
  return right_aligned(std::to_string(value), w);
}

std::string edit_real(float value, int w, int d) {
  if (!std::isfinite(value)) return edit_not_finite(value, w);

  // The exact decimal expansion of the stored value: a float has at most 39
  // integer digits and 149 fraction digits.
  char buffer[200];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                              std::chars_format::fixed, 149);
  std::string exact(buffer, result.ptr);
  std::size_t point = exact.find('.');
  std::string whole = exact.substr(0, point);
  std::string fraction = exact.substr(point + 1);
  if (static_cast<int>(fraction.size()) <= d) fraction.resize(d + 1, '0');

  // Halves away from zero: the digit after the last kept one decides, since
  // the expansion is exact.
  std::string kept = whole + fraction.substr(0, d);
  if (fraction[d] >= '5') increment(kept);
  std::string integer_part = kept.substr(0, kept.size() - d);
  std::string fraction_part = kept.substr(kept.size() - d);

  std::size_t first = integer_part.find_first_not_of('0');
  integer_part = first == std::string::npos ? "" : integer_part.substr(first);

  std::string text = std::signbit(value) ? "-" : "";
  text += integer_part;
  text += '.';
  text += fraction_part;
  // A zero before the point only when the field has a column to spare, or
  // when there would be no digit at all (d = 0).
  if (integer_part.empty() && (d == 0 || static_cast<int>(text.size()) < w)) {
    text.insert(std::signbit(value) ? 1 : 0, "0");
  }
  return right_aligned(text, w);
}

std::string edit_text(std::string_view value, int w) {
  if (static_cast<int>(value.size()) >= w) return std::string(value.substr(0, w));
  return std::string(w - value.size(), ' ') + std::string(value);
}

}  // namespace brevantis
