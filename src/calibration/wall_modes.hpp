#pragma once
// The modes of a rectangular guide (width a, height b) as a hole in its
// broad wall (y = 0) sees them: each mode's fields there, the normal
// electric field e_y and the tangential magnetic fields h_x and h_z, of the
// wave travelling towards +z, and its norm N = 2 * integral of e x h . z over
// the cross-section. Units with the free-space wave impedance 1 and
// lengths in inches: TE modes from Hz = cos(m pi x / a) cos(n pi y / b),
// TM modes from Ez = sin(m pi x / a) sin(n pi y / b). The wave towards -z
// has the same e_y and h_z and the opposite h_x.

#include <complex>

namespace brevantis::calibration {

enum class ModeKind { te, tm };

struct GuideMode {
  ModeKind kind = ModeKind::te;
  int m = 1, n = 0;
  double cutoff2 = 0;            // kc^2
  std::complex<double> gamma;    // propagation constant: j beta, or the decay alpha
  std::complex<double> wave;     // j k / gamma: a TE mode's wave impedance, a TM mode's admittance
  std::complex<double> norm;     // N
};

// TE_mn or TM_mn at the free-space wavenumber k.
GuideMode guide_mode(ModeKind kind, int m, int n, double a, double b, double k);

// The mode's (e_y, h_x, h_z) at x on the broad wall.
struct WallField {
  std::complex<double> ey, hx, hz;
};
WallField wall_field(const GuideMode& mode, double a, double b, double x);
// The same from the mode's cross-guide factors there, sin and cos of m pi x / a.
WallField wall_field(const GuideMode& mode, double a, double b, double sin_mx, double cos_mx);

// How a round hole of radius r answers a field varying over it as
// exp(j q . rho), against a uniform field (q2 = q . q, negative when the
// field grows or decays across the hole): 3 j1(u) / u of u = |q| r, the
// transform of the hole's dipole density (the root of r^2 - rho^2), or its
// continuation 3 (u cosh u - sinh u) / u^3.
double hole_response(double q2, double r);

// The same of its quadrupole, answering the field's gradient over it (the
// magnetic potential's second harmonic), against a uniform gradient:
// 15 j2(u) / u^2, the transform of its density (rho^2 over the root of
// r^2 - rho^2), or its continuation 15 i2(u) / u^2.
double quadrupole_response(double q2, double r);

}  // namespace brevantis::calibration
