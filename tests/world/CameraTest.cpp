// Cameras: world and screen points round trip for both lens kinds, and rays through the screen.
#include <gtest/gtest.h>

#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Renderer.hpp"
#include "platform/Transform.hpp"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A level-like camera: above and in front of the origin, looking down at it.
Camera* LevelCamera(Engine& e, bool orthographic) {
  SceneObject* o = e.CreateObject("Main Camera");
  o->transform()->SetPosition({1, 13, -9});
  o->transform()->LookAt({1, 0, 0});
  auto* cam = o->AddComponent<Camera>();
  cam->orthographic = orthographic;
  cam->fieldOfView = 40;
  cam->orthographicSize = 6;
  return cam;
}

TEST(Camera, WorldPointsRoundTripThroughTheScreenForBothLensKinds) {
  const Vec3 points[] = {{1, 0, 0}, {-2.5f, 0, 3}, {4, 1.2f, -1}, {0, 3, 2}};
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Engine e;
    Camera* cam = LevelCamera(e, ortho);
    for (Vec3 w : points) {
      Vec3 s = cam->WorldToScreenPoint(w);
      EXPECT_GT(s.z, 0);  // in front of the camera
      ExpectNear(cam->ScreenToWorldPoint(s), w, 1e-3f);
      // The ray through that screen point passes through the world point.
      Ray r = cam->ScreenPointToRay(Vec2{s.x, s.y});
      float along = Dot(w - r.origin, r.direction);
      ExpectNear(r.GetPoint(along), w, 1e-3f);
    }
    // The point looked at sits in the middle of the screen.
    Vec3 centre = cam->WorldToScreenPoint({1, 0, 0});
    EXPECT_NEAR(centre.x, 540, 1e-2f);
    EXPECT_NEAR(centre.y, 960, 1e-2f);
    EXPECT_NEAR(centre.z, std::sqrt(13.0f * 13 + 9 * 9), 1e-3f);
  }
}

TEST(Camera, ScreenEdgesMatchTheLens) {
  Engine e;
  SceneObject* o = e.CreateObject("cam");
  auto* cam = o->AddComponent<Camera>();  // at the origin, looking along +Z
  cam->orthographic = true;
  cam->orthographicSize = 5;
  // Orthographic size is half the visible height; the width follows the 1080 x 1920 screen.
  ExpectNear(cam->WorldToScreenPoint({0, 5, 10}), {540, 1920, 10}, 1e-3f);
  ExpectNear(cam->WorldToScreenPoint({-5 * 1080.0f / 1920, -5, 3}), {0, 0, 3}, 1e-2f);
  cam->orthographic = false;
  cam->fieldOfView = 90;
  // At 90 degrees the top edge at depth 4 is 4 units up.
  ExpectNear(cam->WorldToScreenPoint({0, 4, 4}), {540, 1920, 4}, 1e-2f);
  Ray r = cam->ScreenPointToRay(Vec2{540, 1920});
  ExpectNear(r.direction, Vec3{0, 1, 1}.Normalized(), 1e-4f);
  EXPECT_NEAR(r.origin.z, cam->nearClipPlane, 1e-5f);
}

TEST(Camera, MainIsTheFirstActiveTaggedCameraAndFeedsTheRenderer) {
  Engine e;
  EXPECT_EQ(Camera::main(), nullptr);
  SceneObject* off = e.CreateObject("off");
  off->AddComponent<Camera>();
  off->SetActive(false);
  SceneObject* untagged = e.CreateObject("untagged");
  untagged->AddComponent<Camera>()->taggedMain = false;
  SceneObject* real = e.CreateObject("real");
  real->transform()->SetPosition({0, 2, -5});
  Camera* cam = real->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  EXPECT_EQ(Camera::main(e), cam);
  off->SetActive(true);
  EXPECT_EQ(Camera::main(), off->GetComponent<Camera>());

  off->SetActive(false);
  e.Frame(1.0f / 60);
  const DrawList& frame = Renderer::Of(e).lastFrame();
  ASSERT_TRUE(frame.hasCamera);
  ExpectNear(frame.camera.position, {0, 2, -5}, 1e-5f);
  // The view matrix takes the camera's position to the origin.
  ExpectNear(frame.camera.view.MultiplyPoint({0, 2, -5}), {0, 0, 0}, 1e-5f);
}

}  // namespace
