// Easing curves for tweens: how a tween's progress (0..1 of its time) maps to its value (0..1).
#pragma once

namespace engine {

/// The eases a tween can name. `OutQuad` is the default of every tween.
///
/// Flash (our own curve): f(t) = t + a * (1 - t) * sin^2(pi * p * t), amplitude a (default 1),
/// period p (default 1). The value travels linearly while it "flashes" towards the end value:
/// with the defaults it reaches the end at t = 0.5, dips back to 0.875 at t = 0.75 and settles
/// on the end at t = 1. The period is the number of flashes (any p >= 0; p = 0 is Linear); an
/// amplitude in 0..1 keeps the value between start and end, above 1 it overshoots. Every ease
/// starts at exactly 0 and ends at exactly 1.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
};

/// The ease a tween uses when it names none.
constexpr Ease kDefaultEase = Ease::OutQuad;

/// The shape parameters of an ease: `amplitude` is the overshoot of the Back eases (1.70158), the
/// amplitude of the Elastic eases (1) and of Flash (1); `period` is the period of the Elastic
/// eases (0.3 of the tween's time; InOutElastic 0.45) and the number of flashes of Flash (1).
/// The other eases ignore both.
struct EaseParams {
  float amplitude = 0;
  float period = 0;
};

/// The default parameters of `ease` (see `EaseParams`).
EaseParams DefaultEaseParams(Ease ease);

/// The eased value of progress `t` (clamped to 0..1) with the ease's default parameters.
float EaseValue(Ease ease, float t);
/// The eased value of progress `t` (clamped to 0..1) with explicit parameters.
float EaseValue(Ease ease, float t, EaseParams params);

}  // namespace engine
