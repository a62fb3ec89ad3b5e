#pragma once
// The records of an aperture dimension file, without any dialogue: a title,
// the number of apertures N (first 13 columns), the diameter, edge distance
// and spacing of every aperture in free form (blanks or commas, spread over
// as many lines as needed, the rest of a line after the third number not
// read), then the design centre frequency (first 13 columns).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "state/driver_vars.hpp"

namespace brevantis {

struct ApertureRecords {
  enum class Fault {
    none,
    end_of_file,     // no title, or a count that cannot be read
    count,           // a count outside 1 to 50
    hole,            // aperture ntotal + 1 is faulty or missing (also a bad frequency)
    unexpected_end,  // N complete apertures and no frequency record
  };
  Fault fault = Fault::none;
  int32_t n = 0;       // the count the file declares, rounded
  int32_t ntotal = 0;  // apertures read and accepted
  float fo = 0;        // design centre frequency, GHz
};

// Reads the file's lines into dia, edge and al (1 to ntotal). Every length
// must be positive and finite.
ApertureRecords read_aperture_records(const std::function<std::optional<std::string>()>& next_line,
                                      ApertureArray& dia, ApertureArray& edge, ApertureArray& al);

}  // namespace brevantis
