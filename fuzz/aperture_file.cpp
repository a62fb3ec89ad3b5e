// The aperture dimension file on arbitrary bytes, read line by line as the
// program reads it. Never a crash and never an entry past the 50 of the
// arrays (the arrays stop the program on such an index); the counts stay
// within the arrays; every accepted aperture has positive, finite lengths; a
// file read without fault holds as many apertures as it declares.

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "input/aperture_records.hpp"
#include "support/fuzz_support.hpp"
#include "text/line_reader.hpp"

using brevantis::ApertureRecords;
using brevantis::fuzzing::finding;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
  brevantis::LineReader lines(file, brevantis::kApertureRecordColumns);
  brevantis::ApertureArray dia, edge, al;
  const ApertureRecords r = brevantis::read_aperture_records(lines, dia, edge, al);

  const std::string at = " (fault " + std::to_string(static_cast<int>(r.fault)) + ", n " + std::to_string(r.n) +
                         ", ntotal " + std::to_string(r.ntotal) + ")";
  if (r.fault == ApertureRecords::Fault::count) {
    if (r.n >= 1 && r.n <= brevantis::kMaxApertures) finding("a count within 1 to 50 refused" + at);
    if (r.ntotal != 0) finding("apertures accepted after a refused count" + at);
    return 0;
  }
  if (r.ntotal < 0 || r.ntotal > r.n || r.n > brevantis::kMaxApertures) finding("counts out of bounds" + at);
  if (r.fault == ApertureRecords::Fault::none && (r.ntotal != r.n || r.n < 1)) {
    finding("a file read without fault lacks apertures" + at);
  }
  if (r.fault == ApertureRecords::Fault::unexpected_end && r.ntotal != r.n) {
    finding("an end after the apertures with apertures missing" + at);
  }
  for (int32_t i = 1; i <= r.ntotal; ++i) {
    for (float length : {dia(i), edge(i), al(i)}) {
      if (!(length > 0.0f) || !std::isfinite(length)) finding("aperture " + std::to_string(i) + " accepted" + at);
    }
  }
  return 0;
}
