// The few functions of angles and logarithms the level generator needs, computed with + - * /
// only, so that every build (native, browser) gets the very same bits for the same input.
#pragma once

/// The standard library's versions come from each platform's own maths library, whose last bit
/// may differ; a generated level must not. Accurate to a few units in the last place, which the
/// generator rounds away anyway. Angles in radians.
namespace PortableMath {

constexpr double kPi = 3.14159265358979323846;

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atan(double x);
/// The angle of (x, y) from the x axis, in [-pi, pi]; 0 for (0, 0).
double Atan2(double y, double x);
/// Natural logarithm of x > 0 (x <= 0 gives a very negative number, never a fault).
double Log(double x);
/// sqrt(x * x + y * y): the square root is exact in every build.
double Hypot(double x, double y);

}  // namespace PortableMath
