#pragma once
// Complex two-port algebra for the even- and odd-mode chains.
// An ABCD matrix is eight reals in storage order Re A, Im A, Re B, Im B,
// Re C, Im C, Re D, Im D (V1 = A V2 + B I2, I1 = C V2 + D I2).

#include <array>
#include <cstdint>

namespace brevantis {

struct Complex {
  float re = 0;
  float im = 0;
};

using Abcd = std::array<float, 8>;

inline constexpr Abcd kIdentity{1, 0, 0, 0, 0, 0, 1, 0};

// (x1 + j y1)(x2 + j y2), or (x1 + j y1) conj(x2 + j y2) when ltype = 2.
void nmult(int32_t ltype, float& xt, float& yt, float x1, float y1, float x2, float y2);
// xt = x1 . x2 (xt must be a different matrix from both factors).
void mmult(Abcd& xt, const Abcd& x1, const Abcd& x2);
// Lossy line section: A = D = cosh(gl), B = z sinh(gl), C = sinh(gl)/z, gl = sigma + j theta.
void xline(float z, float theta, float sigma, Abcd& abcd);
// Transmission tau (port 1 to 2) and reflection gamma (port 1) between a
// source zs and a load zl.
void wgtg(Complex& tau, Complex& gamma, const Abcd& abcd, float zl, float zs);
// Four-quadrant arc tangent of (x, y) in radians, in (-pi, pi].
float atn2(float y, float x);

}  // namespace brevantis
