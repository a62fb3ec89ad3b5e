#pragma once
// What the finite-element solver says: its progress lines on its output,
// and its answer file (a line a quantity, then a line a frequency holding
// the 4x4 matrix row by row as real and imaginary parts).
//
//   plan <problems> <unknowns> <cells>
//   solve <done> <planned> <seconds> <resident MB>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fullwave/scattering_fill.hpp"

namespace brevantis::fullwave::fem {

struct FemPlan {
  int problems = 0;
  long unknowns = 0, cells = 0;
};
struct FemProgress {
  int done = 0, planned = 0;
};
std::optional<FemPlan> plan_line(std::string_view line);
std::optional<FemProgress> progress_line(std::string_view line);

struct FemAnswer {
  long unknowns = 0, cells = 0;
  int problems = 0, solves = 0;
  double residual = 0, seconds = 0, memory_mb = 0;
  std::string symmetries;
  std::vector<double> f_ghz;
  std::vector<Matrix> s;
};

// Empty, or what is wrong with the text: a missing or unreadable entry, a
// non-finite number, frequencies other than those asked for.
std::string read_answer(const std::string& text, const std::vector<double>& asked, FemAnswer& out);

}  // namespace brevantis::fullwave::fem
