#include <gtest/gtest.h>

#include <limits>

#include "analysis/rwgcfr.hpp"

namespace brevantis {
namespace {

TEST(SweepCount, FrequenciesOfTheSweep) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float fstart, fstop, fstep;
    int32_t count;
  } cases[] = {
      // The single-precision quotient is just below 42: the 0.0001 makes it 42.
      {"X band in 100 MHz steps", 8.2f, 12.4f, 0.1f, 43},
      // Here the quotient is 4199.9996: the 0.0001 is too small to lift it,
      // and the sweep ends at 12399 MHz.
      {"X band in 1 MHz steps", 8.2f, 12.4f, 0.001f, 4200},
      {"stop inside the last step", 8.0f, 8.95f, 0.1f, 10},
      {"start equals stop", 10.0f, 10.0f, 0.1f, 1},
      {"one step", 10.0f, 10.5f, 0.5f, 2},
      {"zero step", 8.2f, 12.4f, 0.0f, 0},
      {"zero step, start equals stop", 10.0f, 10.0f, 0.0f, 0},
      {"stop two steps below start", 10.0f, 9.0f, 0.5f, 0},
      {"stop far below start", 12.0f, 8.0f, 0.1f, 0},
      // Truncation toward zero: a quotient between -1 and 0 still gives the start.
      {"stop less than a step below start", 10.0f, 9.95f, 0.1f, 1},
      {"not-a-number step", 8.0f, 9.0f, nan, 0},
      {"infinite stop", 8.0f, inf, 0.1f, 0},
      {"infinite start", inf, 9.0f, 0.1f, 0},
      {"negative step towards the stop", 12.0f, 8.0f, -1.0f, 5},
      {"largest count that fits", 0.0f, 2147483520.0f, 1.0f, 2147483521},
      {"count beyond 32 bits", 0.0f, 2147483648.0f, 1.0f, 0},
      {"count far beyond 32 bits", 0.0f, 1e30f, 1e-10f, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(sweep_count(c.fstart, c.fstop, c.fstep), c.count) << c.what;
}

TEST(SweepFrequency, EachFrequencyIsComputedAfreshFromTheStart) {
  // Adding 0.1 forty-two times to 8.2 drifts to 12.400016 (12400.02 MHz).
  EXPECT_NEAR(sweep_frequency(8.2f, 0.1f, 42), 12.4f, 2e-6f);
  EXPECT_EQ(sweep_frequency(8.2f, 0.1f, 0), 8.2f);
  EXPECT_NEAR(sweep_frequency(8.2f, 0.001f, 4200), 12.4f, 2e-6f);
}

}  // namespace
}  // namespace brevantis
