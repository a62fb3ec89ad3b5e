#pragma once
// The four port waves of the coupler from its even- and odd-mode transmission
// and reflection coefficients, as the analysis table shows them: the input
// VSWR (capped at 999) and reflection phase, and the loss in dB and phase at
// the thru, coupled and isolated ports (the coupled and isolated magnitudes
// floored at 1e-30, so at most 600 dB). Phases in degrees.

#include "analysis/rwgcfr.hpp"
#include "analysis/twoport.hpp"

namespace brevantis {

// Fills every field of row but fmhz.
void port_values(const Complex& tauoe, const Complex& gamoe, const Complex& tauoo, const Complex& gamoo,
                 PortResponse& row);

}  // namespace brevantis
