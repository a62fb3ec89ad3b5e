#include "text/number_rule.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace brevantis {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_word(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lower(text[i]) != word[i]) return false;
  }
  return true;
}

float signed_value(bool negative, float magnitude) { return negative ? -magnitude : magnitude; }

// Converts the significant digits `digits` (no leading zeros, at least one)
// read as 0.digits times 10^scale to the nearest float.
float nearest_float(const std::string& digits, int64_t scale) {
  if (scale > 40) return std::numeric_limits<float>::infinity();  // at least 1e39
  if (scale < -46) return 0.0f;                                    // below 1e-47
  std::string text = "0." + digits + "e" + std::to_string(scale);
  float value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    return scale > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
  }
  return value;
}

}  // namespace

std::optional<float> parse_number_token(std::string_view token) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < token.size() && (token[pos] == '+' || token[pos] == '-')) {
    negative = token[pos] == '-';
    ++pos;
  }
  std::string_view rest = token.substr(pos);
  // A sign alone reads as zero, without the sign.
  if (rest.empty()) return 0.0f;
  if (equals_word(rest, "inf") || equals_word(rest, "infinity")) {
    return signed_value(negative, std::numeric_limits<float>::infinity());
  }
  if (equals_word(rest, "nan")) {
    return signed_value(negative, std::numeric_limits<float>::quiet_NaN());
  }

  // Mantissa: digits with at most one point. Leading zeros carry no weight;
  // `scale` counts the integer digits kept so far, less the zeros after the
  // point before the first significant digit.
  std::string digits;
  int64_t scale = 0;
  bool seen_point = false;
  for (; pos < token.size(); ++pos) {
    char c = token[pos];
    if (c == '.') {
      if (seen_point) return std::nullopt;
      seen_point = true;
    } else if (is_digit(c)) {
      if (digits.empty() && c == '0') {
        if (seen_point) --scale;
      } else {
        digits.push_back(c);
        if (!seen_point) ++scale;
      }
    } else {
      break;
    }
  }

  // Exponent: a letter with an optional sign, or a sign alone; digits must follow.
  // The digits can shift the exponent by at most the token's length; an
  // exponent beyond that by a margin gives an infinity or a zero whatever its
  // exact size, so its magnitude is held there instead of growing without end.
  const int64_t exponent_limit = static_cast<int64_t>(token.size()) + 1000;
  int64_t exponent = 0;
  if (pos < token.size()) {
    char c = lower(token[pos]);
    if (c == 'e' || c == 'd') ++pos;
    else if (c != '+' && c != '-') return std::nullopt;
    bool exponent_negative = false;
    if (pos < token.size() && (token[pos] == '+' || token[pos] == '-')) {
      exponent_negative = token[pos] == '-';
      ++pos;
    }
    if (pos == token.size()) return std::nullopt;
    for (; pos < token.size(); ++pos) {
      if (!is_digit(token[pos])) return std::nullopt;
      if (exponent < exponent_limit) exponent = exponent * 10 + (token[pos] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }

  if (digits.empty()) return signed_value(negative, 0.0f);
  // Trailing zeros carry no weight either.
  digits.erase(digits.find_last_not_of('0') + 1);
  return signed_value(negative, nearest_float(digits, scale + exponent));
}

std::optional<float> read_number_field(std::string_view line) {
  std::string_view field = line.substr(0, kNumberColumns);
  field = field.substr(0, field.find(','));
  std::string token;
  for (char c : field) {
    if (c != ' ') token.push_back(c);
  }
  return parse_number_token(token);
}

}  // namespace brevantis
