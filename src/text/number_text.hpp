#pragma once
// Numbers as the export's files write them. These are not the program's
// Fw.d fields: the files are read by other programs, so a value is written
// either with nine significant digits (a float read back gives the same
// float) or in its shortest form that reads back the same.

#include <string>

namespace brevantis {

// printf "%.9g".
std::string nine_digits(double value);
// The shortest text that reads back as the same float (0.1888, not 0.188800007).
std::string shortest(float value);
// A double that holds a float exactly (a frequency of a sweep made in single
// precision) as that float's shortest text, 12.4 and not 12.3999996; any
// other with nine significant digits.
std::string float_or_nine_digits(double value);
// printf "%.<decimals>f".
std::string fixed(double value, int decimals);
// As fixed, without the zeros that end the fraction: 10.3 and 10, not 10.300 and 10.000.
std::string trimmed(double value, int decimals);

// A count with its thousands marked: "2,607,280".
std::string with_commas(long n);

}  // namespace brevantis
