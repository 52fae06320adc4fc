// The orthographic camera manager: size bounds from the starting size, and the clamped pan.
#include <gtest/gtest.h>

#include "camera/CameraManager.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "support/Clock.hpp"

using engine::Vec2;
using engine::Vec3;

namespace {

// A rig carrying the manager, with the main camera under it looking straight down.
class CameraManagerScene : public ::testing::Test {
 protected:
  void SetUp() override {
    e.BeginBuild();
    rig = e.CreateObject("CameraRig");
    manager = rig->AddComponent<CameraManager>();
    manager->ClampedArea = {3, 2};
    engine::SceneObject* camObj = e.CreateObject("Main Camera", rig->transform());
    // Looking straight down turns pointer movement across the screen into rig movement on x and z.
    camObj->transform()->SetLocalPosition({0, 10, 0});
    camObj->transform()->SetLocalEulerAngles({90, 0, 0});
    cam = camObj->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // Set before the first frame runs, because the manager derives its bounds from the size the
    // camera starts with: 10 gives 5 and 15.
    cam->orthographicSize = 10;
    e.EndBuild();
    Step();
  }

  void Step(int frames = 1) { testkit::RunFrames(e, frames); }
  engine::Input& input() { return engine::Input::Of(e); }
  Vec3 rigPos() const { return rig->transform()->localPosition(); }

  engine::Engine e;
  engine::SceneObject* rig = nullptr;
  CameraManager* manager = nullptr;
  engine::Camera* cam = nullptr;
};

TEST_F(CameraManagerScene, SizeBoundsAreHalfAndOneAndAHalfTimesTheStartingSize) {
  EXPECT_EQ(manager->MinMaxCameraSize, (Vec2{5, 15}));
  // Size 10 lies halfway between the bounds: (10 - 5) / (15 - 5) = 0.5.
  EXPECT_FLOAT_EQ(manager->ZoomedValue(), 0.5f);
  EXPECT_EQ(CameraManager::Instance(), manager);
}

TEST_F(CameraManagerScene, WheelAndPinchNeverLeaveTheSizeBounds) {
  struct Case {
    const char* what;
    float wheel;
    float fingerTravel;  // each finger moves this far towards the other (pixels)
    float expected;
  };
  // A forward notch adds 1 to the size. The fingers start 680 px apart and each pixel of closing
  // adds 0.01: 100 px each closes the gap by 200, so 10 + 2 = 12, while 300 px each would give 16
  // and stops at 15. Spreading by 400 px each would give 2 and stops at 5.
  const Case cases[] = {
      {"one notch forwards", 1, 0, 11},
      {"a big wheel turn forwards", 40, 0, 15},
      {"a big wheel turn backwards", -40, 0, 5},
      {"fingers together by 100 px each", 0, 100, 12},
      {"fingers together a long way", 0, 300, 15},
      {"fingers apart a long way", 0, -400, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cam->orthographicSize = 10;
    if (c.wheel != 0) input().AddScroll({0, c.wheel});
    if (c.fingerTravel != 0) {
      input().SetTouchSupported(true);
      input().SetTouches({{1, {200, 960}}, {2, {880, 960}}});
      Step();
      // Putting the fingers down takes a frame of its own, so that the next frame has an earlier
      // gap to compare with. The size goes back to 10 so that only that move counts.
      cam->orthographicSize = 10;
      input().SetTouches({{1, {200 + c.fingerTravel, 960}}, {2, {880 - c.fingerTravel, 960}}});
    }
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, c.expected);
    input().SetTouches({});
    Step();
  }
}

TEST_F(CameraManagerScene, APanKeepsThePressedPointUnderThePointerUpToTheRectangle) {
  input().SetMousePosition({540, 960});
  input().SetMouseButton(0, true);
  Step();
  EXPECT_TRUE(manager->validMove);
  // Orthographic size 10 shows 20 units over 1920 pixels: 96 pixels to the unit.
  input().SetMousePosition({540 - 96, 960});
  Step();
  EXPECT_NEAR(rigPos().x, 1.0f, 1e-3f);
  Step(5);  // a still pointer leaves the rig where it is
  EXPECT_NEAR(rigPos().x, 1.0f, 1e-3f);
  // Ten units left and down are asked for, but ClampedArea stops the rig at 3 on x and 2 on z.
  input().SetMousePosition({540 - 96 * 10, 960 - 96 * 10});
  Step();
  EXPECT_NEAR(rigPos().x, 3.0f, 1e-3f);
  EXPECT_NEAR(rigPos().z, 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(rigPos().y, 0);
  input().SetMouseButton(0, false);
  Step();
  EXPECT_FALSE(manager->validMove);
}

TEST_F(CameraManagerScene, ASecondFingerEndsThePanUntilANewPress) {
  input().SetTouchSupported(true);
  input().SetTouches({{1, {540, 960}}});
  Step();
  ASSERT_TRUE(manager->validMove);
  input().SetTouches({{1, {540, 960}}, {2, {700, 960}}});
  Step();
  EXPECT_FALSE(manager->validMove);
  EXPECT_FALSE(manager->ShouldDrag());
  // One finger is left, 240 px from where it was, so ShouldDrag holds again. validMove needs a new
  // press, which lifting the other finger is not, so the rig must not jump.
  input().SetTouches({{1, {300, 960}}});
  Step(2);
  EXPECT_TRUE(manager->ShouldDrag());
  EXPECT_FALSE(manager->validMove);
  EXPECT_EQ(rigPos(), Vec3{});
}

TEST_F(CameraManagerScene, ClearingTakeinputStopsAllInput) {
  manager->takeinput = false;
  // With takeinput set, three notches would take the size to 13 and the press would set validMove.
  input().AddScroll({0, 3});
  input().SetMouseButton(0, true);
  Step();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 10);
  EXPECT_FALSE(manager->validMove);
}

}  // namespace
