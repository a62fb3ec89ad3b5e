// The files' numbers are printf's text, written by the faster std::to_chars:
// the same characters for values of every size and sign, with nine
// significant digits or a fixed number of decimals.

#include "text/number_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace brevantis {
namespace {

std::string printf_text(const char* format, double value, int decimals = 0) {
  char buf[512];
  if (std::string(format) == "%.9g") {
    std::snprintf(buf, sizeof buf, format, value);
  } else {
    std::snprintf(buf, 64, format, decimals, value);  // the 64 characters fixed() keeps
  }
  return buf;
}

std::vector<double> values() {
  std::vector<double> v{0.0,    -0.0,   1.0,      -1.0,    0.5,      2.5,    0.125,   1e-30,  600.0,
                        999.0,  1e21,   1e22,     -1e300,  123456789.5, 0.1, 1.0 / 3.0, 8.2, 12.4,
                        0.00005, 0.00015, 5e-324, std::numeric_limits<double>::max(),
                        std::numeric_limits<double>::min()};
  std::mt19937_64 gen(20261216);
  std::uniform_real_distribution<double> exponent(-40.0, 40.0);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 0; i < 20000; ++i) v.push_back(unit(gen) * std::pow(10.0, exponent(gen)));
  // Floats widened to double, as most of the files' values are.
  for (int i = 0; i < 20000; ++i) v.push_back(static_cast<float>(unit(gen) * std::pow(10.0, exponent(gen) / 4.0)));
  // Exact ties at the last decimal kept, where the rounding rule shows.
  for (int i = 0; i < 2000; ++i) v.push_back((static_cast<double>(i) + 0.5) / 1024.0);
  return v;
}

TEST(NumberText, NineDigitsAndFixedAreWhatPrintfWrites) {
  for (double x : values()) {
    ASSERT_EQ(nine_digits(x), printf_text("%.9g", x)) << std::bit_cast<uint64_t>(x);
    for (int decimals : {0, 1, 2, 3, 4, 6, 9}) {
      ASSERT_EQ(fixed(x, decimals), printf_text("%.*f", x, decimals)) << std::bit_cast<uint64_t>(x) << " " << decimals;
    }
  }
}

// A frequency of a single-precision sweep held as a double is written as the
// float it is, and reads back as that float; a double that is no float keeps
// nine digits.
TEST(NumberText, AFloatHeldAsADoubleIsWrittenWithoutItsNoise) {
  EXPECT_EQ(float_or_nine_digits(static_cast<float>(12.4)), "12.4");
  EXPECT_EQ(float_or_nine_digits(static_cast<float>(3.95)), "3.95");
  EXPECT_EQ(float_or_nine_digits(8.2), "8.2");  // no float: nine digits, which are the same here
  EXPECT_EQ(float_or_nine_digits(1.0 / 3), "0.333333333");
  for (double x : values()) {
    const std::string text = float_or_nine_digits(x);
    if (static_cast<double>(static_cast<float>(x)) == x) {
      ASSERT_EQ(std::strtof(text.c_str(), nullptr), static_cast<float>(x)) << text;
      ASSERT_LE(text.size(), nine_digits(x).size()) << text;
    } else {
      ASSERT_EQ(text, nine_digits(x));
    }
  }
}

}  // namespace
}  // namespace brevantis
