#include "tuning/trial_stream.hpp"

#include <cmath>

namespace brevantis::tuning {

namespace {

constexpr uint64_t kGolden = 0x9e3779b97f4a7c15ULL;
constexpr double kTwoPi = 6.283185307179586;

uint64_t mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

TrialStream::TrialStream(uint64_t seed, uint64_t trial) : state_(mix(mix(seed + kGolden) ^ (trial * kGolden))) {}

uint64_t TrialStream::next() {
  state_ += kGolden;
  return mix(state_);
}

double TrialStream::uniform() { return static_cast<double>((next() >> 11) + 1) * 0x1.0p-53; }

double TrialStream::symmetric() { return static_cast<double>(next() >> 11) * 0x1.0p-52 - 1.0; }

double TrialStream::normal() {
  const double u1 = uniform();  // never 0: the logarithm stays finite
  const double u2 = uniform();
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(kTwoPi * u2);
}

}  // namespace brevantis::tuning
