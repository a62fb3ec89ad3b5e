#pragma once
// What makes an engine run a result: probes that reach the end of the
// planned run, and at every frequency waves that are finite numbers and
// carry no more power out of the coupler than went in, beyond what the
// extraction is good to. A run that fails either is refused, never shown.

#include <string>
#include <vector>

#include "fullwave/port_waves.hpp"
#include "fullwave/probe_text.hpp"

namespace brevantis::fullwave {

// The extraction's accuracy in power: a straight guide and the coarse runs
// reach 0.02 dB above lossless, the 20 dB example's estimate 0.03 dB; three
// times that is not the coupler.
inline constexpr double kPassivityAccuracyDb = 0.1;

// The share of the planned run a probe must reach: the engine's time step
// is at least the Courant limit the plan is made with, and it samples the
// probes every few steps, far less than this leaves out.
inline constexpr double kLeastRunShare = 0.95;

// Empty, or why the probe's samples stop short of planned_seconds.
std::string truncation_problem(const ProbeSeries& s, double planned_seconds);

// Empty, or the first frequency whose column is not finite or not passive.
std::string column_problem(const Column& c, double f_ghz);
std::string columns_problem(const std::vector<Column>& columns, const std::vector<double>& f_ghz);

}  // namespace brevantis::fullwave
