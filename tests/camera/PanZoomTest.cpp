// The field-of-view pan and zoom on the main camera.
#include <gtest/gtest.h>

#include "camera/PanZoom.hpp"
#include "camera/SwipeControls.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "support/Clock.hpp"

using engine::Vec3;

namespace {

// The main camera carries the pan-zoom itself; `swipe` stands in for the level's drag control,
// of which only `isDragging` is read.
class PanZoomScene : public ::testing::Test {
 protected:
  void Build(float startZ) {
    e.BeginBuild();
    engine::SceneObject* obj = e.CreateObject("Main Camera");
    obj->transform()->SetLocalPosition({0, 10, startZ});
    cam = obj->AddComponent<engine::Camera>();
    pan = obj->AddComponent<PanZoom>();
    pan->dragspeed = 1;
    swipe = e.CreateObject("Swipe")->AddComponent<SwipeControls>();
    pan->_swipeControls = swipe;
    e.EndBuild();
    // The first frame runs here, after the position, dragspeed and swipe reference are set, so
    // that the tests see the pan-zoom already started.
    Step();
  }
  void Step(int frames = 1) { testkit::RunFrames(e, frames); }
  engine::Input& input() { return engine::Input::Of(e); }
  Vec3 camPos() const { return cam->transform()->localPosition(); }

  engine::Engine e;
  engine::Camera* cam = nullptr;
  PanZoom* pan = nullptr;
  SwipeControls* swipe = nullptr;
};

TEST_F(PanZoomScene, StartsFullyZoomedOutAsTheLatestInstance) {
  Build(0);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 73);
  EXPECT_FLOAT_EQ(pan->maxZoomOut, 73);
  EXPECT_FALSE(pan->isZoomed);
  // At the widest view there is nothing to pan over, so both limits are 0.
  EXPECT_EQ(pan->cameraClampValues, (engine::Vec2{0, 0}));
  EXPECT_EQ(PanZoom::i.get(), pan);
}

TEST_F(PanZoomScene, TheWheelKeepsTheFieldOfViewWithinItsBounds) {
  Build(0);
  struct Case {
    const char* what;
    float wheel;
    float expected;
  };
  // The cases run on from one another: 73 - 10 = 63, then down to the bound 1, then 1 + 20 = 21,
  // then up to the bound 73. Reordering them changes the expected values.
  const Case cases[] = {
      {"forwards narrows", 10, 63},
      {"far forwards stops at the smallest", 500, 1},
      {"towards the user widens", -20, 21},
      {"far towards the user stops at the start", -500, 73},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    input().AddScroll({0, c.wheel});
    Step();
    EXPECT_FLOAT_EQ(cam->fieldOfView, c.expected);
    EXPECT_EQ(pan->isZoomed, c.expected < 73);
  }
}

TEST_F(PanZoomScene, AZoomStepAtTheStartingViewPutsTheCameraOnTheCentre) {
  Build(4);
  // startYpos holds the camera's starting z, not its height.
  EXPECT_FLOAT_EQ(pan->startYpos, 4);
  // Moved off in x and height only: x has to come back to 0 and the height to 10, while z stays at
  // the starting 4.
  cam->transform()->SetLocalPosition({2, 3, 4});
  input().AddScroll({0, -1});  // widening at the widest view: the area is a single point
  Step();
  EXPECT_FLOAT_EQ(cam->fieldOfView, 73);
  EXPECT_EQ(camPos(), (Vec3{0, 10, 4}));
}

TEST_F(PanZoomScene, EveryZoomStepPutsTheCameraBackOnTheCentreLine) {
  Build(0);
  input().AddScroll({0, 40});  // fov 33: the pan area is 20 wide either way
  Step();
  // x = 5 is well inside the 20 units allowed, so a clamp would leave it there; the return to 0
  // comes from the zoom step itself.
  cam->transform()->SetLocalPosition({5, 10, 0});
  input().AddScroll({0, 1});
  Step();
  EXPECT_FLOAT_EQ(camPos().x, 0);
  EXPECT_FLOAT_EQ(camPos().y, 10);
}

TEST_F(PanZoomScene, APanStartsOnlyWhileZoomedInAndTheLevelCameraDrags) {
  Build(0);
  input().SetMousePosition({540, 960});
  swipe->isDragging = true;
  input().SetMouseButton(0, true);
  Step();
  EXPECT_FALSE(pan->shouldDrag) << "fully zoomed out";
  // Released between attempts, so that each check begins with a new press.
  input().SetMouseButton(0, false);
  Step();

  // 73 - 40 = 33 degrees counts as zoomed in, so the one thing left to block the next pan is
  // swipe's isDragging.
  input().AddScroll({0, 40});
  Step();
  swipe->isDragging = false;
  input().SetMouseButton(0, true);
  Step();
  EXPECT_FALSE(pan->shouldDrag) << "the level camera is not dragging";
  input().SetMouseButton(0, false);
  Step();

  swipe->isDragging = true;
  input().SetMouseButton(0, true);
  Step();
  EXPECT_TRUE(pan->shouldDrag);
  input().SetMouseButton(0, false);
  Step();
  EXPECT_FALSE(pan->shouldDrag);
}

}  // namespace
