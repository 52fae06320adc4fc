// The level screen's zoom-out button: fully out and back over the level in 1 s, from wherever
// the player has zoomed and panned to.
#include "camera/SwipeControls.hpp"
#include "panels/PanelsFixture.hpp"
#include "platform/VirtualCamera.hpp"

namespace {

TEST_F(PanelsFixture, TheZoomOutButtonBringsTheWholeLevelBackInOneSecond) {
  Boot({});
  SwipeControls& cam = *lm().controls;
  const engine::Vec2 seatAtStart = ScreenOf(Seat("s1"));
  const engine::Vec3 centre = cam.FollowTarget->position();

  for (int i = 0; i < 10; ++i) {
    input().AddScroll({0, 3});  // rolled forward: in
    Frame();
  }
  Press({540, 1700});
  MoveTo({300, 1200}, 20);
  Release();
  Wait(0.5f);
  // The opening view frames this small level tightly: the zoom goes from there to its closest.
  ASSERT_FLOAT_EQ(cam.DragCam->fieldOfView, cam.MinZoom);
  ASSERT_LT(cam.MinZoom, cam.MaxZoom - 3);
  ASSERT_GT((ScreenOf(Seat("s1")) - seatAtStart).Length(), 100.0f);

  Tap("ZoomOutManual");
  EXPECT_FALSE(cam.isDragging) << "a press on the button moves no view";
  Wait(0.5f);
  EXPECT_LT(cam.DragCam->fieldOfView, cam.MaxZoom) << "it takes a second";
  Wait(0.6f);
  EXPECT_FLOAT_EQ(cam.DragCam->fieldOfView, cam.MaxZoom);
  EXPECT_NEAR(cam.FollowTarget->position().x, centre.x, 1e-3f);
  EXPECT_NEAR(cam.FollowTarget->position().z, centre.z, 1e-3f);
  Wait(1.0f);
  EXPECT_LT((ScreenOf(Seat("s1")) - seatAtStart).Length(), 2.0f) << "the opening view is back";
}

TEST_F(PanelsFixture, TheZoomOutButtonIsAThumbSizedTargetOnANarrowPhone) {
  Boot({});
  engine::SceneObject* button = nullptr;
  for (auto& obj : engine->objects())
    if (obj->name() == "ZoomOutManual") button = obj.get();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->activeInHierarchy());
  // The logical screen is 1080 wide: three logical pixels to a CSS pixel on a 360 px phone.
  engine::Rect r = button->GetComponent<engine::UiRect>()->ScreenRect();
  EXPECT_GE(r.width / 3, 48.0f);
  EXPECT_GE(r.height / 3, 48.0f);
  EXPECT_GE(r.x, 0.0f);
  EXPECT_LE(r.x + r.width, 1080.0f);
}

}  // namespace
