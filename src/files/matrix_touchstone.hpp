#pragma once
// Four-port scattering matrices as a Touchstone 1.1 file, in the layout of
// coupler.s4p (dB and degrees, per frequency four lines, matrix rows 1 to 4,
// nine significant digits), after comment lines the caller gives.

#include <array>
#include <complex>
#include <string>
#include <vector>

namespace brevantis {

// m[i][j] is S(i+1)(j+1).
using FourPortMatrix = std::array<std::array<std::complex<double>, 4>, 4>;

// Each comment line is written after "! "; f in GHz, one matrix each, each
// frequency the shortest text that reads back as the same float.
std::string matrix_touchstone(const std::vector<std::string>& comments, const std::vector<float>& f,
                              const std::vector<FourPortMatrix>& s);
// The same with frequencies held as doubles, each written as the float it
// holds, or with nine significant digits when it holds none.
std::string matrix_touchstone(const std::vector<std::string>& comments, const std::vector<double>& f,
                              const std::vector<FourPortMatrix>& s);

}  // namespace brevantis
