// The number rule on arbitrary lines. Checks, for every line that reads:
// - a field holding a character that no number uses is a bad value;
// - the value agrees with the C library's correctly rounded conversion of the
//   same number (sign, digits, point, exponent in any of its spellings);
// - a finite value, edited in a wide F field and read back, comes back
//   within the rounding of the edit;
// - text after column 13 (or after a comma) changes nothing;
// - a blank inserted anywhere in the field changes nothing, as long as the
//   field still ends by column 13.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "support/fuzz_support.hpp"
#include "text/field_editing.hpp"
#include "text/number_rule.hpp"

using brevantis::fuzzing::finding;

namespace {

constexpr std::size_t kField = 13;

bool same(std::optional<float> a, std::optional<float> b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (std::isnan(*a) || std::isnan(*b)) return std::isnan(*a) && std::isnan(*b);
  return *a == *b && std::signbit(*a) == std::signbit(*b);
}

std::string shown(std::string_view line) {
  std::string s;
  for (unsigned char c : line) {
    if (c >= 32 && c < 127) s.push_back(static_cast<char>(c));
    else s += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
  }
  return "'" + s + "'";
}

std::string field_of(std::string_view line) {
  std::string_view f = line.substr(0, kField);
  return std::string(f.substr(0, f.find(',')));
}

// The field without blanks, spelled for strtof: D and d exponents become e,
// and an exponent sign directly after the mantissa gets its e. Nothing when
// the field is not a plain decimal number (words, bad values, no digits).
struct CSpelling {
  std::string text;
  long exponent = 0;
};
std::optional<CSpelling> c_spelling(const std::string& field) {
  std::string t;
  for (char c : field) {
    if (c != ' ') t.push_back(c);
  }
  std::size_t i = 0;
  std::string out;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) out.push_back(t[i++]);
  bool digit = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') digit = true;
    else if (t[i] == '.' && !point) point = true;
    else break;
    out.push_back(t[i]);
  }
  if (!digit) return std::nullopt;
  CSpelling s;
  if (i < t.size()) {
    char c = t[i];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') ++i;
    else if (c != '+' && c != '-') return std::nullopt;
    out.push_back('e');
    std::string exp;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) exp.push_back(t[i++]);
    std::size_t first_digit = i;
    for (; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return std::nullopt;
      exp.push_back(t[i]);
    }
    if (i == first_digit) return std::nullopt;
    out += exp;
    s.exponent = std::strtol(exp.c_str(), nullptr, 10);
  }
  s.text = out;
  return s;
}

void check_against_c_library(std::string_view line, std::optional<float> got) {
  const std::optional<CSpelling> c = c_spelling(field_of(line));
  if (!c) return;
  // Exponents of 10000 and more are outside the rule.
  if (std::labs(c->exponent) >= 10000) return;
  if (!got) finding("a plain number is refused: " + shown(line));
  const float want = std::strtof(c->text.c_str(), nullptr);
  if (!same(got, want)) finding("reads differently from strtof(" + c->text + "): " + shown(line));
}

// Only digits, the point, signs, the exponent letters and the letters of
// Inf, Infinity and NaN can make a number; anything else in the field is a
// bad value.
void check_foreign_characters(std::string_view line, std::optional<float> got) {
  const std::string field = field_of(line);
  if (field.find_first_not_of("0123456789.+- eEdDiInNfFtTyYaA") != std::string::npos && got) {
    finding("a field with a foreign character reads as a number: " + shown(line));
  }
}

void check_edit_and_read_back(std::string_view line, float v) {
  if (!std::isfinite(v)) return;
  for (int d : {0, 3, 9, 20}) {
    const int w = 64;
    const std::string text = brevantis::edit_real(v, w, d);
    const std::string token = text.substr(text.find_first_not_of(' '));
    const std::optional<float> back = brevantis::parse_number_token(token);
    if (!back) finding("an edited value does not read back: " + text);
    // The edit is within half a unit of its last place; reading it back adds
    // at most half a float step at the value read.
    const long double half_unit = 0.5L * std::pow(10.0L, -d);
    const long double half_step = 0.5L * std::nextafter(std::fabs(*back), INFINITY) - 0.5L * std::fabs(*back);
    const long double off = std::fabs(static_cast<long double>(*back) - static_cast<long double>(v));
    if (off > half_unit * (1 + 1e-15L) + half_step) {
      finding("F" + std::to_string(w) + "." + std::to_string(d) + " of " + shown(line) + " reads back off by " +
              std::to_string(static_cast<double>(off)));
    }
  }
}

void check_columns_after_the_field(std::string_view line, std::optional<float> got) {
  std::string head(line.substr(0, kField));
  head.resize(kField, ' ');
  for (std::string_view tail : {"x", "1", ",", " -7e3", "\t", "NaN", "  ,,..ee"}) {
    const std::string longer = head + std::string(tail);
    if (!same(brevantis::read_number_field(longer), got)) {
      finding("text after column 13 changes the value: " + shown(line) + " + " + shown(tail));
    }
  }
}

void check_inserted_blanks(std::string_view line, std::optional<float> got) {
  const std::string field = field_of(line);
  if (field.size() >= kField) return;
  for (std::size_t at = 0; at <= field.size(); ++at) {
    std::string spaced = field;
    spaced.insert(at, 1, ' ');
    if (!same(brevantis::read_number_field(spaced), got)) {
      finding("a blank at column " + std::to_string(at + 1) + " changes the value: " + shown(line));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::optional<float> got = brevantis::read_number_field(line);
  check_against_c_library(line, got);
  check_foreign_characters(line, got);
  if (got) check_edit_and_read_back(line, *got);
  check_columns_after_the_field(line, got);
  check_inserted_blanks(line, got);
  return 0;
}
