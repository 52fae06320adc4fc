// The camera brain: which virtual camera it shows, and how it moves the main camera to it.
#include <gtest/gtest.h>

#include "platform/Camera.hpp"
#include "platform/CameraBrain.hpp"
#include "platform/Engine.hpp"
#include "platform/Transform.hpp"
#include "platform/VirtualCamera.hpp"

using namespace engine;

namespace {

// Places virtual cameras at known points and checks, after whole frames, which one the brain shows
// and where the main camera stands. BrainScene supplies the engine, the main camera and its brain;
// tests add candidates with Vcam. The brain picks by priority among the cameras that are on, then
// cuts or blends the main camera to the pick while frames run, so a change needs at least one
// frame to show.
constexpr float kStep = 1.0f / 60;

struct BrainScene {
  BrainScene() {
    SceneObject* o = e.CreateObject("Main Camera");
    cam = o->AddComponent<Camera>();
    brain = o->AddComponent<CameraBrain>();
  }
  // A new camera counts as switched on when it is made, so the order of calls decides between
  // equal priorities.
  VirtualCamera* Vcam(const char* name, int priority, Vec3 at, float fov = 60) {
    SceneObject* o = e.CreateObject(name);
    o->transform()->SetPosition(at);
    auto* v = o->AddComponent<VirtualCamera>();
    v->priority = priority;
    v->fieldOfView = fov;
    return v;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      e.Frame(kStep);
  }
  Vec3 CamPos() const { return cam->transform()->position(); }

  Engine e;
  Camera* cam = nullptr;
  CameraBrain* brain = nullptr;
};

TEST(CameraBrain, ShowsTheHighestPriorityCameraThatIsOnAndTiesGoToTheLastSwitchedOn) {
  BrainScene s;
  VirtualCamera* low = s.Vcam("low", 10, {0, 0, 0});
  VirtualCamera* tieA = s.Vcam("tieA", 20, {1, 0, 0});
  VirtualCamera* tieB = s.Vcam("tieB", 20, {2, 0, 0});
  s.brain->defaultBlend = 0;  // cuts, so the pick shows at once

  // The steps build on each other: each row starts from the state the rows before it left, so they
  // cannot be reordered on their own. A null toggle changes nothing, and a null expect means no
  // live camera.
  struct Step {
    const char* what;
    VirtualCamera* toggle;
    bool on;
    VirtualCamera* expect;
  };
  const Step steps[] = {
      {"the later of two equals", nullptr, true, tieB},
      {"the earlier one off changes nothing", tieA, false, tieB},
      {"switching the earlier back on makes it the latest", tieA, true, tieA},
      {"the top one off falls back to its equal", tieA, false, tieB},
      {"both equals off fall back to the low one", tieB, false, low},
      {"nothing on leaves no live camera", low, false, nullptr},
      {"a camera coming on again is shown", tieB, true, tieB},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    if (st.toggle) st.toggle->gameObject()->SetActive(st.on);
    s.Frames(1);
    EXPECT_EQ(s.brain->ActiveVirtualCamera(), st.expect);
    // PickLive must agree with the camera that the frame has made active.
    EXPECT_EQ(s.brain->PickLive(), st.expect);
    if (st.expect) {
      EXPECT_NEAR(Distance(s.CamPos(), st.expect->CameraPosition()), 0, 1e-5f);
    }
  }
  // With nothing on, the camera stayed where the last shown camera had put it.
  low->gameObject()->SetActive(false);
  // tieB was shown last, at x 2, which is where the main camera must remain.
  tieB->gameObject()->SetActive(false);
  s.Frames(2);
  EXPECT_NEAR(Distance(s.CamPos(), {2, 0, 0}), 0, 1e-5f);
}

TEST(CameraBrain, CutsOnTheFirstFrameThenBlendsEasedOverHalfASecond) {
  BrainScene s;
  VirtualCamera* a = s.Vcam("a", 10, {0, 0, 0}, 40);
  // There is no earlier camera to blend from, so the first one is taken over at once, field of
  // view included.
  s.Frames(1);
  EXPECT_EQ(s.brain->ActiveVirtualCamera(), a);
  EXPECT_FALSE(s.brain->IsBlending());
  EXPECT_EQ(s.CamPos(), Vec3(0, 0, 0));
  EXPECT_FLOAT_EQ(s.cam->fieldOfView, 40);

  VirtualCamera* b = s.Vcam("b", 20, {10, 0, 0}, 60);
  s.Frames(15);  // 0.25 s: halfway in time, and halfway in place with an ease in and out
  EXPECT_EQ(s.brain->ActiveVirtualCamera(), b);
  EXPECT_TRUE(s.brain->IsBlending());
  EXPECT_NEAR(s.brain->blendProgress(), 0.5f, 1e-3f);
  // Halfway between x 0 and 10; the field of view likewise stands halfway between 40 and 60.
  EXPECT_NEAR(s.CamPos().x, 5, 1e-2f);
  EXPECT_NEAR(s.cam->fieldOfView, 50, 1e-2f);
  // Now 18 of 30 frames in. Only the bounds are checked: past the middle and short of the end.
  s.Frames(3);
  float early = s.CamPos().x;
  EXPECT_GT(early, 5);
  EXPECT_LT(early, 10);

  // 15 + 3 + 12 = 30 frames of 1/60 s complete the blend.
  s.Frames(12);  // 0.5 s in all
  EXPECT_FALSE(s.brain->IsBlending());
  EXPECT_NEAR(s.CamPos().x, 10, 1e-5f);
  EXPECT_FLOAT_EQ(s.cam->fieldOfView, 60);
}

TEST(CameraBrain, FollowsWithTheOffsetAndTurnsOnlyWithALookAtTarget) {
  BrainScene s;
  SceneObject* target = s.e.CreateObject("FollowTarget");
  target->transform()->SetPosition({2, 0, 3});
  VirtualCamera* v = s.Vcam("drag", 10, {0, 0, 0});
  v->transform()->SetLocalEulerAngles({30, 0, 0});
  v->follow = target->transform();
  v->followOffset = {0, 13, -9};
  // Following replaces the virtual camera's own position with target plus offset: (2, 0, 3) + (0,
  // 13, -9) = (2, 13, -6).
  s.Frames(1);
  EXPECT_NEAR(Distance(s.CamPos(), {2, 13, -6}), 0, 1e-5f);
  // No look-at: the camera keeps the virtual camera's own rotation.
  EXPECT_NEAR(Distance(s.cam->transform()->forward(), Quat::Euler(30, 0, 0) * Vec3::Forward()), 0,
              1e-5f);

  v->lookAt = target->transform();
  target->transform()->SetPosition({4, 0, 3});  // the control drags the target
  // The live camera is the same as before, so there is no blend, and one frame is enough to catch
  // up with the target.
  s.Frames(1);
  EXPECT_NEAR(Distance(s.CamPos(), {4, 13, -6}), 0, 1e-5f);
  // The offset from camera to target is (0, -13, 9), scaled to length 1 so it can be compared with
  // forward().
  Vec3 toTarget = (Vec3{4, 0, 3} - s.CamPos()).Normalized();
  EXPECT_NEAR(Distance(s.cam->transform()->forward(), toTarget), 0, 1e-5f);
  // The virtual camera's own transform shows where it looks from.
  EXPECT_NEAR(Distance(v->transform()->position(), {4, 13, -6}), 0, 1e-5f);
}

}  // namespace
