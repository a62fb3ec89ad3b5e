#pragma once
// The coupler as the full-wave solver sees it: two rectangular guides of
// inside width a and height b stacked on their broad walls, sharing a wall
// of thickness t, and the holes through that wall. Lengths in millimetres.
//
// Axes: x across the broad wall (0 and a are the side walls), y up through
// the guides (the first guide 0..b, the wall b..b+t, the second guide
// b+t..2b+t), z along the guides (the first hole at z = 0 by convention of
// the caller; any origin works).
//
// Ports, as in coupler.s4p: 1 input and 2 thru are the low-z and high-z ends
// of the first guide; 4 isolated and 3 coupled the low-z and high-z ends of
// the second guide.

#include <vector>

namespace brevantis::fullwave {

struct Hole {
  double z = 0;         // centre along the guide
  double x = 0;         // centre across the broad wall, from the side wall at x = 0
  double diameter = 0;
  // A square opening of side `diameter`, its sides along x and z: free of
  // the staircase, it shows on its own how the rim's edges converge.
  bool square = false;
};

struct CouplerModel {
  double a = 0;  // inside width
  double b = 0;  // inside height
  double t = 0;  // common wall
  std::vector<Hole> holes;
};

// A coupler given in inches (the drawing's guide and holes), in millimetres.
CouplerModel from_inches(double a, double b, double t, const std::vector<Hole>& holes);

// The TE10 cut-off (GHz) and the cut-off of the next mode the holes can
// excite (TE20 or TE01, the lower), of a guide of inside width a and height b (mm).
double te10_cutoff_ghz(double a);
double next_mode_cutoff_ghz(double a, double b);
// Guide wavelength of TE10 (mm) at f GHz, above cut-off.
double guide_wavelength(double a, double f_ghz);

// True when the holes are their own mirror image end for end (about the
// midpoint of the first and last hole), within tol mm: the coupler is then
// symmetric under exchanging ports 1 <-> 2 and 4 <-> 3.
bool end_for_end_symmetric(const CouplerModel& m, double tol);

}  // namespace brevantis::fullwave
