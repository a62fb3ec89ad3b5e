#pragma once
// The random numbers of one Monte Carlo trial, drawn from its own stream:
// the stream of trial i under a seed depends on nothing else, so a trial
// draws the same deviations whichever thread runs it and however many
// trials run. SplitMix64 (Steele, Lea and Flood 2014) both mixes the seed
// with the trial number and steps the stream; the normal deviates come from
// the Box-Muller transform written here, not from the standard library's
// distributions, whose algorithms differ between library implementations.

#include <cstdint>

namespace brevantis::tuning {

class TrialStream {
 public:
  TrialStream(uint64_t seed, uint64_t trial);

  uint64_t next();
  // Uniform on (0, 1], 53 random bits.
  double uniform();
  // Uniform on [-1, 1).
  double symmetric();
  // Standard normal; one uniform pair per deviate.
  double normal();

 private:
  uint64_t state_;
};

}  // namespace brevantis::tuning
