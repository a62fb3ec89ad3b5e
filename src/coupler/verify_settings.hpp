#pragma once
// The [verify] section of a design file, checked and settled: the coupler's
// full-wave verification, its engine and mesh, the band frequencies the
// summary lists and the finite elements' processes. The section is optional; --verify adds it with its defaults.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "coupler/design_checks.hpp"
#include "coupler/design_file.hpp"

namespace brevantis {

struct VerifySettings {
  std::string engine = "fem";  // fem | openems
  std::string mesh = "fine";   // fem: coarse | fine | xfine | converged; openems also xxfine
  int32_t processes = 1;       // MPI processes of the finite elements
  int32_t frequencies = 5;    // listed in the summary, evenly over the band, its edges included

  // The frequencies (GHz) the summary lists over the band fg1..fg2.
  std::vector<double> listed(double fg1, double fg2) const;
};

// Returns an empty string, or the fault in one line; out is empty when the
// file has no [verify] section.
std::string check_verify(const DesignFile& f, std::optional<VerifySettings>& out);

}  // namespace brevantis
