// The level's cameras as the player sees them: the live view during play, glides, the win's
// ease-out to the whole level and the fall focus.
#include <gtest/gtest.h>

#include "layout/HudLayout.hpp"
#include "layout/LevelFraming.hpp"

#include "camera/CameraLevelScene.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiRect.hpp"

using engine::Vec3;

namespace {

using LevelCameraRigScene = CameraLevelScene;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(LevelCameraRigScene, ThePlayersViewIsLiveAndFollowsTheTarget) {
  Load();
  EXPECT_TRUE(brain().IsLive(rig.DragCam.get()));
  EXPECT_FALSE(rig.LensHintCam->gameObject()->activeSelf());
  EXPECT_FALSE(rig.v_fallFocusCam->gameObject()->activeSelf());
  EXPECT_TRUE(rig.OverviewCam->gameObject()->activeSelf()) << "the overview waits underneath";
  ExpectNear(rig.mainCamera->transform()->position(), LevelCameraRig::kDragOffset);
  EXPECT_FLOAT_EQ(rig.mainCamera->fieldOfView, 55);

  Fingers({{540, 1400}});
  // 100 px at 0.02 units a pixel moves the target 2 units towards -x, and the camera keeps its
  // fixed offset from it.
  Fingers({{640, 1400}});
  ExpectNear(rig.mainCamera->transform()->position(), Vec3{-2, 0, 0} + LevelCameraRig::kDragOffset);
  Fingers({});
}

TEST_F(LevelCameraRigScene, AGlideToASeatCarriesThePlayersView) {
  Load();
  // The height of 2 is dropped: the view ends over {2, 0, 1}, since the target stays at its own
  // height of 0.
  controls().MoveTargetTo({2, 2, 1});  // a seat's air-hold point
  Wait(0.9f);
  EXPECT_TRUE(brain().IsLive(rig.DragCam.get()));
  ExpectNear(rig.mainCamera->transform()->position(), Vec3{2, 0, 1} + LevelCameraRig::kDragOffset);
}

TEST_F(LevelCameraRigScene, AWinEasesOutToAViewOfTheWholeLevel) {
  Load();
  Fingers({{540, 1400}});
  // 150 px at 0.02 units a pixel puts the target at -3, the edge of its bounds, so the win has to
  // bring the view back from as far off on x as a drag can take it.
  Fingers({{690, 1400}});
  Fingers({});
  manager->LevelCompleted();
  EXPECT_FALSE(controls().CanDrag);
  Step();
  EXPECT_FALSE(rig.DragCam->gameObject()->activeSelf());
  EXPECT_TRUE(brain().IsLive(rig.OverviewCam.get()));
  EXPECT_TRUE(brain().IsBlending()) << "the change is eased, not cut";
  // The blend is still running one frame after the win and has to be over by now, so the final
  // position and lens can be compared.
  Wait(1.1f);
  EXPECT_FALSE(brain().IsBlending());
  ExpectNear(rig.mainCamera->transform()->position(), LevelCameraRig::kOverviewOffset);
  EXPECT_FLOAT_EQ(rig.mainCamera->fieldOfView, LevelCameraRig::kOverviewFov);

  // Every corner of the largest level, up to the height of a standing figure, is in the picture.
  for (float x : {-6.0f, 6.0f})
    for (float z : {-5.0f, 5.0f})
      for (float y : {0.0f, 1.5f}) {
        Vec3 s = rig.mainCamera->WorldToScreenPoint({x, y, z});
        SCOPED_TRACE(testing::Message() << x << "," << y << "," << z);
        // A positive z means the point is in front of the camera; without this check a point
        // behind it could still give x and y in range.
        EXPECT_GT(s.z, 0);
        EXPECT_GE(s.x, 0);
        EXPECT_LE(s.x, engine::Camera::kScreenWidth);
        EXPECT_GE(s.y, 0);
        EXPECT_LE(s.y, engine::Camera::kScreenHeight);
      }
}

TEST_F(LevelCameraRigScene, TheFallCameraTakesTheViewWhileAFallIsFocused) {
  Load();
  engine::SceneObject* figure = e.CreateObject("Figure");
  figure->transform()->SetPosition({2, 1, 1});
  // Raised with true, the event hands the view to the fall camera, which settles at its own offset
  // from the given transform, and switches the drag camera's object off.
  LevelManager::fallCam.Raise(figure->transform(), true);
  Step();
  EXPECT_TRUE(brain().IsLive(rig.v_fallFocusCam.get()));
  EXPECT_FALSE(rig.DragCam->gameObject()->activeSelf());
  Wait(1.1f);
  ExpectNear(rig.mainCamera->transform()->position(), Vec3{2, 1, 1} + LevelCameraRig::kFallOffset);

  // Raised with false, it needs no transform and gives the view back to the drag camera.
  LevelManager::fallCam.Raise(nullptr, false);
  Step();
  EXPECT_TRUE(brain().IsLive(rig.DragCam.get()));
  EXPECT_FALSE(rig.v_fallFocusCam->gameObject()->activeSelf());
}

TEST_F(LevelCameraRigScene, TheSeatUnderTheTargetStaysInTheFreePartAtEveryZoom) {
  Load();
  // The lens shift the level scene's display sets for the reference screen.
  const HudLayout::Rects layout = HudLayout::For({1080, 1920}, {}, 5, 300);
  // The shift is worked out once, for the 55 degree lens, and left alone while the lens narrows.
  // It has to hold the target at the middle of the free area at 40 and 28 degrees too.
  rig.mainCamera->lensShiftY = LevelFraming::Opening(target(), 55, {1080, 1920}, layout).lensShiftY;
  for (float f : {28.0f, 40.0f, 55.0f}) {
    rig.DragCam->fieldOfView = f;
    // Locked so that the zoom step leaves the lens set here as it is.
    controls().isZoomLocked = true;
    Step();
    Vec3 s = rig.mainCamera->WorldToScreenPoint(target());
    EXPECT_NEAR(s.x, 540, 1) << f;
    EXPECT_NEAR(s.y, layout.view.center().y, 1) << f;
    EXPECT_GT(s.y, layout.tray.yMax()) << f;
  }
}

TEST_F(LevelCameraRigScene, APressOnAnInterfaceAreaStartsNoCameraDrag) {
  Load();
  engine::SceneObject* hud = e.CreateObject("HUD");
  hud->AddComponent<engine::Canvas>();
  engine::SceneObject* tray = e.CreateObject("TrayBack", hud->transform());
  tray->transform()->SetPosition({540, 150, 0});
  tray->AddComponent<engine::UiRect>()->size = {1080, 300};
  tray->AddComponent<engine::Image>();
  LevelCameraRig::KeepDragsOff(tray, rig.controls);

  // The press decides isOverUI for the whole touch. The finger is off the tray by y = 450, and the
  // sideways move after that would pan the view if a drag could start in the middle of a touch.
  Fingers({{540, 150}});
  EXPECT_TRUE(controls().isOverUI);
  Fingers({{540, 450}});
  Fingers({{740, 700}});
  EXPECT_FALSE(controls().isDragging) << "a finger sliding up off the tray does not pan";
  EXPECT_EQ(target(), Vec3{});
  Fingers({});

  // A new press outside the tray clears isOverUI, and the same controls drag again: 100 px gives
  // -2.
  Fingers({{540, 1400}});
  EXPECT_FALSE(controls().isOverUI);
  Fingers({{640, 1400}});
  EXPECT_NEAR(target().x, -2, 1e-4f);
  Fingers({});
}

}  // namespace
