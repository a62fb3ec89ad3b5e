#pragma once
// A coupler as the console program synthesises it: the console's own input,
// electrical and dimensional routines run in this process on typed answers
// (nothing is stored), and the design state and apertures they leave.

#include <sstream>
#include <string>

#include "app/dimensional_run.hpp"
#include "app/electrical_run.hpp"
#include "input/tcinput.hpp"
#include "text/channels.hpp"
#include "tuning/coupler.hpp"

namespace brevantis::testing {

struct SynthesisedCoupler {
  tuning::Coupler coupler;
  float coupling = 0;  // the midband coupling asked for, dB
  float flow = 0, fhigh = 0;  // the operating band, GHz
  std::string console;  // what the routines showed
};

// `design`: the answers from the program function to the spacing
// correction; `dimensions`: from the guide height to the storage question.
inline SynthesisedCoupler synthesise(const std::string& design, const std::string& dimensions) {
  std::istringstream in(design + dimensions);
  std::ostringstream out;
  Channels ch(in, out);
  DesignState st;
  DriverVars dv;
  const Clock clock = [] { return DateTimeValues{2024, 3, 7, 60, 9, 5, 7, 250}; };
  st.blk4.iselect = 2;
  tcinput(ch, st, dv, clock);
  electrical_run(ch, st, dv);
  st.blk4.iselect = 3;
  tcinput(ch, st, dv, clock);
  dimensional_run(ch, st, dv);
  SynthesisedCoupler s;
  s.coupler.st = st;
  s.coupler.dia = dv.dia;
  s.coupler.edge = dv.edge;
  s.coupler.al = dv.al;
  s.coupling = dv.coup;
  s.flow = st.blk1.fg1;
  s.fhigh = st.blk1.fg2;
  s.console = out.str();
  return s;
}

// The coupler of the tuning's targets: 20 dB Chebyshev, one row of 7 holes
// in WR-90 (0.9 by 0.4 inch, wall 0.05 inch) for 8.2 to 12.4 GHz, the
// recommended 6.25 % spacing correction and the suggested edge distance;
// lossless walls.
inline SynthesisedCoupler wr90_20db_n7() {
  return synthesise("2\n1\n1\n20\n7\n0.9\n8.2\n12.4\n1\n", "0.4\n0.05\n\n1\n0\n");
}

// Its band as the targets judge it: 8.2 to 12.4 GHz in 0.05 GHz steps.
inline tuning::Band wr90_band() { return {8.2f, 12.4f, 0.05f}; }

}  // namespace brevantis::testing
