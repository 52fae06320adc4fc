/*
 * Computes the easing curves that turn a tween's progress into its value. EaseValue clamps the
 * progress, answers both ends itself and picks a formula by ease, with the power, elastic and
 * bounce families sharing small helpers. When the caller gives no parameters, DefaultEaseParams
 * supplies them. Nothing here keeps state between calls.
 */
#include "platform/Ease.hpp"

#include <cmath>

#include "platform/Math.hpp"

namespace engine {

namespace {

// Four pieces of one parabola, each moved to its own low point, and neighbours meet at 1. At t =
// 2/d the second piece gives 0.25 + 0.75 and the third 0.0625 + 0.9375.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Amplitudes below 1 cannot reach the end value, so they fall back to 1.
float ElasticShift(float& a, float p) {
  if (a < 1) {
    a = 1;
    return p / 4;
  }
  return p / (2 * kPi) * std::asin(1 / a);
}

float Elastic(Ease e, float t, float a, float p) {
  if (p <= 0) p = 0.3f;
  // The shift makes the sine -1/a where the exponent is 0, so OutElastic starts at -1 + 1 = 0.
  // With a = 1 and p = 0.3, s is 0.075 and s * w is a quarter turn. The call may also raise a to
  // 1.
  float s = ElasticShift(a, p);
  const float w = 2 * kPi / p;
  if (e == Ease::InElastic) {
    t -= 1;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * w));
  }
  if (e == Ease::OutElastic) return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * w) + 1;
  t = t * 2 - 1;
  if (t < 0) return -0.5f * (a * std::pow(2.0f, 10 * t) * std::sin((t - s) * w));
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * w) * 0.5f + 1;
}

float Power(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i)
    r *= t;
  return r;
}

float InPow(float t, int n) {
  return Power(t, n);
}
float OutPow(float t, int n) {
  return 1 - Power(1 - t, n);
}
// Each half is the power curve at half size, the second one mirrored, and they meet at 0.5. With n
// = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPow(float t, int n) {
  return t < 0.5f ? 0.5f * Power(2 * t, n) : 1 - 0.5f * Power(2 - 2 * t, n);
}

}  // namespace

EaseParams DefaultEaseParams(Ease ease) {
  switch (ease) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack:
      return {1.70158f, 0};
    case Ease::InElastic:
    case Ease::OutElastic:
      return {1, 0.3f};
    case Ease::InOutElastic:
      return {1, 0.45f};
    case Ease::Flash:
      return {1, 1};
    default:
      return {0, 0};
  }
}

float EaseValue(Ease ease, float t) {
  return EaseValue(ease, t, DefaultEaseParams(ease));
}

float EaseValue(Ease ease, float t, EaseParams params) {
  t = Clamp01(t);
  // Exact ends, whatever rounding the curves do.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float a = params.amplitude, p = params.period;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      // Just above t = 0 this is about 2^-10 rather than 0, so the exact start depends on the
      // early return above.
      return std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10)
                      : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * t * t))
                      : 0.5f * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
    case Ease::InBack:
      // Negative below t = a / (a + 1), about 0.63 with the default amplitude. An amplitude of 0
      // leaves plain t * t * t.
      return t * t * ((a + 1) * t - a);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((a + 1) * u + a) + 1;
    }
    case Ease::InOutBack: {
      float s = a * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
      return Elastic(ease, t, a, p);
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
    case Ease::Flash: {
      float s = std::sin(kPi * p * t);
      return t + a * (1 - t) * s * s;
    }
  }
  // Every ease above returns, so only a value outside the enum gets here, and it is treated as
  // Linear.
  return t;
}

}  // namespace engine
