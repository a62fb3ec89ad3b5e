#pragma once
// Editing of one value into a field of a record line.
//
// Iw: right-aligned decimal, minus sign for negatives, w asterisks when it
//     does not fit. 3 in I2 is " 3"; 100 in I2 is "**".
// Fw.d: rounded to d decimals from the exact value of the stored float,
//     halves away from zero (0.125 in F5.2 is " 0.13"; 0.35 in F4.1 is " 0.3"
//     because 0.35f is a little below 0.35). A 0 before the point only when
//     the field has a spare column (-0.5 in F7.5 is "-.50000", in F8.5
//     "-0.50000"); with no decimals the 0 is always written, since a field
//     holds at least one digit (0.3 in F2.0 is "0.", in F1.0 "*"). A
//     negative value that rounds to zero keeps its sign (-0.00001 in F8.4
//     is " -0.0000"). w asterisks when it does not fit.
//     NaN is "NaN"; +Inf is "Infinity" for w >= 8 else "Inf"; -Inf is
//     "-Infinity" for w >= 9, "-Inf" for w 4 to 8, "***" for w 3; all
//     right-aligned; any field narrower than 3 is asterisks.
// Aw: a longer text is cut to its first w characters, a shorter one is
//     right-aligned with blanks before it.

#include <cstdint>
#include <string>
#include <string_view>

namespace brevantis {

std::string edit_integer(int32_t value, int w);
std::string edit_real(float value, int w, int d);
std::string edit_text(std::string_view value, int w);

}  // namespace brevantis
