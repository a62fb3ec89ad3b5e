#include "input/aperture_records.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "text/menu_rounding.hpp"
#include "text/number_rule.hpp"

namespace brevantis {

namespace {

// A dimension must be a positive length; an infinite or not-a-number one
// would give the aperture model nothing to work with.
bool usable(float length) { return length > 0.0f && std::isfinite(length); }

enum class FreeForm { ok, bad_value, end_of_file };

// Reads three numbers in free form: separated by blanks or commas, spread
// over as many records as needed; the rest of the record after the third
// number is not read. Two commas with no number between them, and anything
// that is not a number, are bad values. So is a record cut by the reader
// before its numbers are complete: what it holds past the cut is unknown.
FreeForm read_three(LineReader& lines, std::array<float, 3>& values) {
  std::size_t count = 0;
  while (count < values.size()) {
    const std::optional<std::string> line = lines.next_line();
    if (!line) return FreeForm::end_of_file;
    bool comma_pending = false;
    std::size_t i = 0;
    while (i < line->size() && count < values.size()) {
      const char c = (*line)[i];
      if (c == ' ' || c == '\t') {
        ++i;
      } else if (c == ',') {
        if (comma_pending || count == 0) return FreeForm::bad_value;
        comma_pending = true;
        ++i;
      } else {
        const std::size_t end = line->find_first_of(" \t,", i);
        if (end == std::string::npos && lines.cut()) return FreeForm::bad_value;
        const std::string_view token = std::string_view(*line).substr(i, end - i);
        const std::optional<float> v = parse_number_token(token);
        if (!v) return FreeForm::bad_value;
        values[count++] = *v;
        comma_pending = false;
        i = end == std::string::npos ? line->size() : end;
      }
    }
    if (count < values.size() && lines.cut()) return FreeForm::bad_value;
  }
  return FreeForm::ok;
}

}  // namespace

ApertureRecords read_aperture_records(LineReader& lines, ApertureArray& dia, ApertureArray& edge,
                                      ApertureArray& al) {
  ApertureRecords r;
  if (!lines.next_line()) {
    r.fault = ApertureRecords::Fault::end_of_file;
    return r;
  }
  bool past_end = false;
  const std::optional<std::string> count_line = lines.next_line();
  if (!count_line) {
    past_end = true;
  } else {
    const std::optional<float> count = read_number_field(*count_line);
    if (!count) {
      r.fault = ApertureRecords::Fault::end_of_file;
      return r;
    }
    r.n = menu_round(*count);
    if (r.n < 1 || r.n > kMaxApertures) {
      r.fault = ApertureRecords::Fault::count;
      return r;
    }
    for (int32_t i = 1; i <= r.n; ++i) {
      std::array<float, 3> v{dia(i), edge(i), al(i)};
      const FreeForm got = read_three(lines, v);
      if (got == FreeForm::end_of_file) {
        past_end = true;
        break;
      }
      dia(i) = v[0];
      edge(i) = v[1];
      al(i) = v[2];
      if (got == FreeForm::bad_value || !usable(dia(i)) || !usable(edge(i)) || !usable(al(i))) {
        r.fault = ApertureRecords::Fault::hole;
        return r;
      }
      r.ntotal = i;
    }
  }

  // The design centre frequency. After a short file, reading past its end is
  // a fault of the first missing aperture; after N complete apertures, its
  // end of file is not expected at all.
  if (past_end) {
    r.fault = ApertureRecords::Fault::hole;
    return r;
  }
  const std::optional<std::string> fo_line = lines.next_line();
  if (!fo_line) {
    r.fault = ApertureRecords::Fault::unexpected_end;
    return r;
  }
  const std::optional<float> fo = read_number_field(*fo_line);
  if (!fo) {
    r.fault = ApertureRecords::Fault::hole;
    return r;
  }
  r.fo = *fo;
  return r;
}

}  // namespace brevantis
