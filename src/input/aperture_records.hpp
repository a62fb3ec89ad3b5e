#pragma once
// The records of an aperture dimension file, without any dialogue: a title,
// the number of apertures N (first 13 columns), the diameter, edge distance
// and spacing of every aperture in free form (blanks or commas, spread over
// as many lines as needed, the rest of a line after the third number not
// read), then the design centre frequency (first 13 columns).

#include <cstddef>
#include <cstdint>

#include "state/driver_vars.hpp"
#include "text/line_reader.hpp"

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

// The columns of a record that are read. A free-form record holds three
// numbers, and what follows the third is not read; 64 K columns hold them
// however they are spaced (even a number written out to tens of thousands of
// digits), and no editor or spreadsheet writes such a record longer. A
// record whose numbers are not complete within them is a faulty record; the
// rest of a longer line is never held in memory.
inline constexpr std::size_t kApertureRecordColumns = 65536;

// Reads the file's lines into dia, edge and al (1 to ntotal). Every length
// must be positive and finite. `lines` keeps kApertureRecordColumns.
ApertureRecords read_aperture_records(LineReader& lines, ApertureArray& dia, ApertureArray& edge,
                                      ApertureArray& al);

}  // namespace brevantis
