// The button press animation and the spin.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/HomeWidgets.hpp"
#include "feedback/ParticleSpin.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Follows one press through its stages: shrinking to 0.85, holding there as long as the button is
// down, and springing back on release while the tap still counts once. The pointer sits at the
// button's own position, 540, 300.
TEST(ButtonAnimation, APressShrinksTheButtonAndTheReleaseSpringsItBackWithoutLosingTheTap) {
  engine::Engine e;
  engine::SceneObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  int taps = 0;
  engine::Button* button = HomeWidgets::ButtonObject(e, "Play", canvas, {540, 300, 0}, {300, 120},
                                                     "button", [&taps] { ++taps; });
  engine::Transform* t = button->transform();
  engine::Input& in = engine::Input::Of(e);
  // Turns seconds into whole frames, rounding to the nearest: 0.15 s at 60 frames a second is 9.
  // Without the added half, a float result just under 9 would lose a frame.
  auto frames = [&e](float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i)
      e.Frame(kStep);
  };
  in.SetMousePosition({540, 300});
  in.SetMouseButton(0, true);
  // The shrink takes 0.15 s, and one more frame is allowed for the press to be noticed, 10 frames
  // in all.
  frames(0.15f + kStep);
  EXPECT_FLOAT_EQ(t->localScale().x, 0.85f);
  EXPECT_FLOAT_EQ(t->localScale().y, 0.85f);
  frames(0.3f);
  EXPECT_FLOAT_EQ(t->localScale().x, 0.85f);
  in.SetMouseButton(0, false);
  frames(kStep);
  // One frame after the release the button is still below full size, so it springs back over time
  // instead of jumping.
  EXPECT_LT(t->localScale().x, 1.0f);
  frames(0.15f);
  EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
  EXPECT_EQ(taps, 1);
}

// `speed` is in degrees per second for each axis, and `afterOneSecond` is the turn expected from
// one second of frames of length `step`.
struct SpinCase {
  float step;
  engine::Vec3 speed;
  engine::Vec3 afterOneSecond;
};

class Spin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spin, TurnsAtItsSpeedWhateverTheFrameRate) {
  const SpinCase& c = GetParam();
  engine::Engine e;
  engine::SceneObject* glow = e.CreateObject("Glow");
  glow->AddComponent<ParticleSpin>()->speed = c.speed;
  e.Frame(c.step);  // Start; the spin runs from the next frame
  engine::Quat before = glow->transform()->localRotation();
  // Runs one second's worth of frames: a step of 1/120 gives 120 of them.
  for (int i = 0, n = static_cast<int>(1.0f / c.step + 0.5f); i < n; ++i)
    e.Frame(c.step);
  engine::Quat expected = before * engine::Quat::Euler(c.afterOneSecond);
  engine::Quat q = glow->transform()->localRotation();
  // This is the dot product of the two rotations, which is 1 or -1 when they are equal, since q
  // and -q describe the same rotation. Hence the absolute value.
  EXPECT_NEAR(std::abs(q.x * expected.x + q.y * expected.y + q.z * expected.z + q.w * expected.w),
              1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, Spin,
                         ::testing::Values(SpinCase{1.0f / 60, {0, 0, 90}, {0, 0, 90}},
                                           SpinCase{1.0f / 30, {0, 0, 90}, {0, 0, 90}},
                                           SpinCase{1.0f / 120, {0, 0, 90}, {0, 0, 90}},
                                           SpinCase{1.0f / 60, {0, 0, 0}, {0, 0, 0}}),
                         [](const ::testing::TestParamInfo<SpinCase>& i) {
                           // The frame rate alone would give two cases the same name. The speed
                           // sets them apart as "60FpsQuarterTurn" and "60FpsStill".
                           return std::to_string(static_cast<int>(1.0f / i.param.step + 0.5f)) +
                                  "Fps" + (i.param.speed.z == 0 ? "Still" : "QuarterTurn");
                         });

}  // namespace
