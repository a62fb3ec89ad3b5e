#include "analysis/twoport.hpp"

#include <cmath>

#include "state/constants.hpp"

namespace brevantis {

namespace {

// Storage positions of the four entries; the imaginary part follows the real.
constexpr int kA = 0, kB = 2, kC = 4, kD = 6;

// One entry of a matrix product: p1*q1 + p2*q2 (positions in x1 and x2),
// started from zero and the two products added in that order.
void product_sum(const Abcd& x1, int p1, const Abcd& x2, int q1, int p2, int q2, float& re, float& im) {
  re = 0.0f;
  im = 0.0f;
  float pr = 0.0f, pi_ = 0.0f;
  nmult(1, pr, pi_, x1[p1], x1[p1 + 1], x2[q1], x2[q1 + 1]);
  re = re + pr;
  im = im + pi_;
  nmult(1, pr, pi_, x1[p2], x1[p2 + 1], x2[q2], x2[q2 + 1]);
  re = re + pr;
  im = im + pi_;
}

}  // namespace

void nmult(int32_t ltype, float& xt, float& yt, float x1, float y1, float x2, float y2) {
  if (ltype == 2) {
    xt = x1 * x2 + y1 * y2;
    yt = x2 * y1 - x1 * y2;
  } else {
    xt = x1 * x2 - y1 * y2;
    yt = x2 * y1 + x1 * y2;
  }
}

void mmult(Abcd& xt, const Abcd& x1, const Abcd& x2) {
  product_sum(x1, kA, x2, kA, kB, kC, xt[kA], xt[kA + 1]);  // A1 A2 + B1 C2
  product_sum(x1, kA, x2, kB, kB, kD, xt[kB], xt[kB + 1]);  // A1 B2 + B1 D2
  product_sum(x1, kC, x2, kA, kD, kC, xt[kC], xt[kC + 1]);  // C1 A2 + D1 C2
  product_sum(x1, kC, x2, kB, kD, kD, xt[kD], xt[kD + 1]);  // C1 B2 + D1 D2
}

void xline(float z, float theta, float sigma, Abcd& abcd) {
  const float sint = std::sin(theta);
  const float cost = std::cos(theta);
  const float sinhs = 0.5f * (std::exp(sigma) - std::exp(-sigma));
  const float coshs = 0.5f * (std::exp(sigma) + std::exp(-sigma));
  abcd[kA] = coshs * cost;
  abcd[kA + 1] = sinhs * sint;
  abcd[kB] = z * sinhs * cost;
  abcd[kB + 1] = z * coshs * sint;
  abcd[kC] = sinhs * cost * (1.0f / z);
  abcd[kC + 1] = coshs * sint * (1.0f / z);
  abcd[kD] = coshs * cost;
  abcd[kD + 1] = sinhs * sint;
}

void wgtg(Complex& tau, Complex& gamma, const Abcd& abcd, float zl, float zs) {
  const float zszl = zs * (1.0f / zl);
  float top[2];
  float bottom[2];
  float temp = 0.0f;
  for (int part = 0; part < 2; ++part) {  // real parts, then imaginary parts
    const float a = abcd[kA + part], b = abcd[kB + part], c = abcd[kC + part], d = abcd[kD + part];
    top[part] = a + b * (1.0f / zl) - c * zs - d * zszl;
    bottom[part] = a + b * (1.0f / zl) + c * zs + d * zszl;
    temp = temp + bottom[part] * bottom[part];
  }
  temp = 1.0f / temp;

  float gr = 0.0f, gi = 0.0f;
  nmult(2, gr, gi, top[0], top[1], bottom[0], bottom[1]);
  gamma.re = gr * temp;
  gamma.im = gi * temp;

  tau.re = 2.0f * std::sqrt(zszl) * bottom[0] * temp;
  tau.im = -(2.0f * std::sqrt(zszl) * bottom[1] * temp);
}

float atn2(float y, float x) {
  const float ang = std::atan(std::fabs(y / x));
  if (std::isnan(x) || std::isnan(y)) return ang;  // no angle: NaN goes through
  // A negative zero compares equal to zero, so it takes the zero row or column.
  if (x > 0.0f) {
    if (y > 0.0f) return ang;
    if (y == 0.0f) return 0.0f;
    return -ang;
  }
  if (x == 0.0f) {
    if (y > 0.0f) return pi / 2.0f;
    if (y == 0.0f) return 0.0f;
    return -pi / 2.0f;
  }
  if (y > 0.0f) return pi - ang;
  if (y == 0.0f) return pi;
  return ang - pi;
}

}  // namespace brevantis
