#include "calibration/wall_modes.hpp"

#include <cmath>

namespace brevantis::calibration {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::complex<double> kJ{0.0, 1.0};

}  // namespace

GuideMode guide_mode(ModeKind kind, int m, int n, double a, double b, double k) {
  GuideMode g;
  g.kind = kind;
  g.m = m;
  g.n = n;
  const double kx = m * kPi / a, ky = n * kPi / b;
  g.cutoff2 = kx * kx + ky * ky;
  const double d = g.cutoff2 - k * k;
  g.gamma = d > 0 ? std::complex<double>(std::sqrt(d), 0.0) : kJ * std::sqrt(-d);
  // The cross-section integral of the generating function squared.
  const double area = a * b * (m > 0 ? 0.5 : 1.0) * (n > 0 ? 0.5 : 1.0);
  g.wave = kJ * k / g.gamma;
  // N = 2 Z int |h_t|^2 (TE) or 2 Y int |e_t|^2 (TM), the transverse field
  // being (gamma / kc^2) grad of the generating function.
  g.norm = 2.0 * g.wave * (g.gamma * g.gamma / g.cutoff2) * (kind == ModeKind::te ? area : a * b / 4.0);
  return g;
}

WallField wall_field(const GuideMode& g, double a, double b, double x) {
  return wall_field(g, a, b, std::sin(g.m * kPi * x / a), std::cos(g.m * kPi * x / a));
}

WallField wall_field(const GuideMode& g, double a, double b, double s, double c) {
  WallField f;
  if (g.kind == ModeKind::te) {
    // h_t = -(gamma / kc^2) grad Hz, e_t = Z h_t x z.
    f.hx = g.gamma / g.cutoff2 * (g.m * kPi / a) * s;
    f.hz = c;
    f.ey = -g.wave * f.hx;
  } else {
    // e_t = -(gamma / kc^2) grad Ez, h_t = Y z x e_t.
    f.ey = -g.gamma / g.cutoff2 * (g.n * kPi / b) * s;
    f.hx = -g.wave * f.ey;
    f.hz = 0.0;
  }
  return f;
}

double hole_response(double q2, double r) {
  const double u = std::sqrt(std::fabs(q2)) * r;
  if (u < 1e-4) return 1.0 - q2 * r * r / 10.0;
  const double u3 = u * u * u;
  return q2 > 0 ? 3.0 * (std::sin(u) - u * std::cos(u)) / u3 : 3.0 * (u * std::cosh(u) - std::sinh(u)) / u3;
}

double quadrupole_response(double q2, double r) {
  const double u = std::sqrt(std::fabs(q2)) * r;
  if (u < 1e-3) return 1.0 - q2 * r * r / 14.0;
  const double u2 = u * u, u3 = u2 * u;
  const double j2 = q2 > 0 ? (3.0 / u3 - 1.0 / u) * std::sin(u) - 3.0 * std::cos(u) / u2
                           : (3.0 / u3 + 1.0 / u) * std::sinh(u) - 3.0 * std::cosh(u) / u2;
  return 15.0 * j2 / u2;
}

}  // namespace brevantis::calibration
