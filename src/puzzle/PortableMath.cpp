/*
 * Evaluates each function as a power series with a fixed number of terms, after bringing the
 * argument into a range where few terms suffice. Sin and Cos share one reduction, Tan divides
 * them, and Atan2 picks the quadrant around Atan.
 */
#include "puzzle/PortableMath.hpp"

#include <cmath>

namespace PortableMath {

namespace {

// x brought into [-pi, pi] (floor is exact everywhere).
double Reduce(double x) {
  const double turns = std::floor(x / (2 * kPi) + 0.5);
  return x - turns * (2 * kPi);
}

}  // namespace

double Sin(double x) {
  x = Reduce(x);
  double term = x, sum = x;
  const double x2 = x * x;
  for (int k = 1; k < 16; ++k) {
    term *= -x2 / ((2.0 * k) * (2.0 * k + 1));
    sum += term;
  }
  return sum;
}

double Cos(double x) {
  x = Reduce(x);
  double term = 1, sum = 1;
  const double x2 = x * x;
  for (int k = 1; k < 16; ++k) {
    term *= -x2 / ((2.0 * k - 1) * (2.0 * k));
    sum += term;
  }
  return sum;
}

double Tan(double x) {
  return Sin(x) / Cos(x);
}

double Atan(double x) {
  if (x < 0) return -Atan(-x);
  // Together with the next step this keeps the series argument at or below about 0.414: Atan(2)
  // becomes pi/2 - Atan(0.5), and Atan(0.5) becomes pi/4 - Atan(1/3).
  if (x > 1) return kPi / 2 - Atan(1 / x);
  // Near 1 the series is slow: atan(x) = pi/4 + atan((x - 1) / (x + 1)).
  if (x > 0.41421356237309503) return kPi / 4 + Atan((x - 1) / (x + 1));
  const double x2 = x * x;
  double power = x, sum = 0;
  for (int k = 0; k < 24; ++k) {
    sum += (k % 2 == 0 ? power : -power) / (2 * k + 1);
    power *= x2;
  }
  return sum;
}

double Atan2(double y, double x) {
  if (x > 0) return Atan(y / x);
  if (x < 0) return y >= 0 ? Atan(y / x) + kPi : Atan(y / x) - kPi;
  if (y > 0) return kPi / 2;
  if (y < 0) return -kPi / 2;
  return 0;
}

double Log(double x) {
  if (!(x > 0)) return -1e300;
  int e = 0;
  double m = std::frexp(x, &e);  // x = m * 2^e, m in [0.5, 1): exact
  // Centres m around 1 so that s stays small: x = 8 arrives as 0.5 * 2^4 and becomes 1 * 2^3,
  // which makes s 0 and the result 3 * ln 2.
  if (m < 0.70710678118654752) {
    m *= 2;
    --e;
  }
  // log(m) = 2 atanh(s) with s = (m - 1) / (m + 1), |s| < 0.18.
  const double s = (m - 1) / (m + 1), s2 = s * s;
  double power = s, sum = 0;
  for (int k = 0; k < 14; ++k) {
    sum += power / (2 * k + 1);
    power *= s2;
  }
  return e * 0.69314718055994531 + 2 * sum;
}

double Hypot(double x, double y) {
  return std::sqrt(x * x + y * y);
}

}  // namespace PortableMath
