// The circle wipe: its shader parameters and the two fades.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/RenderTexture.hpp"
#include "scenes/CircleWipeController.hpp"
#include "support/ScenePlay.hpp"

namespace {

// Each test gets a fresh engine with the wipe on the camera's own object, and one frame already
// run before the first check.
class CircleWipe : public ::testing::Test, public ScenePlay {
 protected:
  void SetUp() override {
    engine = std::make_unique<engine::Engine>();
    engine::SceneObject* cam = engine->CreateObject("Main Camera");
    cam->AddComponent<engine::Camera>();
    wipe = cam->AddComponent<CircleWipeController>();
    engine->Frame(kStep);
  }
  // No test expects -1, so the fallback cannot pass for a real value.
  float Shader(const char* name) { return wipe->material.GetFloat(name, -1); }

  CircleWipeController* wipe = nullptr;
};

TEST_F(CircleWipe, StartsFullyOpenWithTheDefaultProportions) {
  EXPECT_FLOAT_EQ(Shader("_Radius"), 1.2f);
  EXPECT_FLOAT_EQ(Shader("_RadiusSpeed"), 16.0f);
  EXPECT_FLOAT_EQ(Shader("_Horizontal"), 16.0f);
  EXPECT_FLOAT_EQ(Shader("_Vertical"), 9.0f);
  EXPECT_EQ(wipe->material.GetColor("_FadeColour"), engine::Color(0, 0, 0, 1));
  EXPECT_EQ(wipe->material.shader().name, "circle_wipe");
}

TEST_F(CircleWipe, FadeOutClosesOverItsDurationAndEndsExactlyClosed) {
  wipe->_duration = 2;
  wipe->FadeOut();
  EXPECT_FLOAT_EQ(Shader("_Radius"), 1.2f);
  Wait(1);
  // Halfway through two seconds the radius is 1.2 * (1 - 1/2) = 0.6; the tolerance is worth 0.05 s
  // of fading.
  EXPECT_NEAR(wipe->_radius, 0.6f, 0.03f);
  // 2.05 s in all, just past the duration: the radius must stop at exactly 0, not run on to about
  // -0.03.
  Wait(1.05f);
  EXPECT_EQ(wipe->_radius, 0.0f);
  Wait(0.5f);
  EXPECT_EQ(Shader("_Radius"), 0.0f);
}

TEST_F(CircleWipe, FadeInStartsClosedInTheFrameItIsCalled) {
  wipe->FadeIn();
  // No frame runs after the call, so FadeIn itself must close both the field and the material.
  EXPECT_EQ(wipe->_radius, 0.0f);
  EXPECT_EQ(Shader("_Radius"), 0.0f);
  Wait(1.1f);
  EXPECT_FLOAT_EQ(wipe->_radius, 1.2f);
}

TEST_F(CircleWipe, EveryDrawnFramePassesThroughTheWipeMaterial) {
  // Set directly, with no fade started, so the pass must carry the field's current value.
  wipe->_radius = 0.4f;
  engine->Frame(kStep);
  engine::RenderTexture source(1080, 1920), destination(1080, 1920);
  wipe->OnRenderImage(source, destination);
  ASSERT_EQ(destination.passes.size(), 1u);
  EXPECT_FLOAT_EQ(destination.passes[0].GetFloat("_Radius"), 0.4f);
}

}  // namespace
