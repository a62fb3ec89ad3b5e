#pragma once
// The coupler frequency response sweep: the four-port response of the
// apertures d, edge, al (1 to ntotal) by even- and odd-mode analysis, with
// the wall loss of the guide sections, at equally spaced frequencies.
//
// respond() computes one frequency and touches no channel; rwgcfr() writes
// the analysis table (header and one row per frequency) from it.

#include <cstdint>

#include "analysis/twoport.hpp"
#include "state/design_state.hpp"
#include "state/driver_vars.hpp"

namespace brevantis {

class Channels;

// One row of the analysis table, in the order printed.
struct PortResponse {
  float fmhz = 0;
  float vswr = 0, vswrp = 0;  // input VSWR and reflection phase (degrees)
  float loss = 0, lossp = 0;  // thru loss (dB) and phase
  float coup = 0, coupp = 0;  // coupling (dB) and phase at the coupled port
  float iso = 0, isop = 0;    // isolation (dB) and phase at the isolated port
};

// Everything known at one frequency: the table row and the mode circuits it
// came from (chains normalised to the free-space wave impedance; z0 is the
// TE10 wave impedance on the same scale).
struct FrequencyResponse {
  float f = 0;  // GHz
  float z0 = 0;
  Abcd even{}, odd{};
  Complex tauoe, gamoe, tauoo, gamoo;
  // What a correction adds to the far end's reflection in each mode, which
  // the chains even and odd do not hold (zero without one).
  Complex far_even_change, far_odd_change;
  PortResponse row;
};

// Number of sweep frequencies: jfd + 1, with jfd = int((fstop - fstart)/fstep
// + 0.0001); 0 when jfd is negative or not a number.
int32_t sweep_count(float fstart, float fstop, float fstep);
// Frequency ll (0-based) of the sweep: fstart + ll*fstep.
float sweep_frequency(float fstart, float fstep, int32_t ll);

// The response at f. Reads a, b, t, pair, ntotal, res and sr; leaves x at
// edge(ntotal). Allocates nothing. It plans the coupler afresh at each call;
// a sweep plans it once (sweep_plan.hpp).
void respond(DesignState& st, const ApertureArray& d, const ApertureArray& edge, const ApertureArray& al,
             float f, FrequencyResponse& out);

// The table: header, then one row per sweep frequency, on the console and,
// when istor1 = 1, in the frequency analysis report file (unit 2).
void rwgcfr(Channels& ch, DesignState& st, const ApertureArray& d, const ApertureArray& edge,
            const ApertureArray& al);

}  // namespace brevantis
