// The cost of the world queries a dragged card makes every frame: the ground ray from the
// camera and the seat probe, over a level of tens of colliders among hundreds of components.
#include <benchmark/benchmark.h>

#include "platform/BoxCollider.hpp"
#include "platform/Camera.hpp"
#include "platform/CameraBrain.hpp"
#include "platform/Engine.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/Physics.hpp"
#include "platform/Transform.hpp"
#include "platform/VirtualCamera.hpp"

namespace {

// The ground's top face lies at y = 0 (centre -0.5, height 1) and each seat's box stands on it,
// from 0 to 1. Ground and seats are on different layers, 8 and 9, so that a cast can pick one by
// its mask. Seat 23, for example, goes to x = -2, z = 2.3; 60 seats bring 61 colliders and 480
// mesh renderers.
void BuildLevel(engine::Engine& e, int colliders) {
  engine::SceneObject* ground = e.CreateObject("ground");
  ground->layer = 8;
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
  for (int i = 0; i < colliders; ++i) {
    engine::SceneObject* seat = e.CreateObject("seat");
    seat->layer = 9;
    seat->transform()->SetPosition({static_cast<float>(i % 10) - 5, 0.5f, i / 10.0f});
    seat->AddComponent<engine::BoxCollider>()->size = {0.6f, 1, 0.6f};
    // Scenery around each seat: components the casts have to walk past.
    for (int k = 0; k < 8; ++k)
      e.CreateObject("part", seat->transform())->AddComponent<engine::MeshRenderer>();
  }
}

void BM_GroundRayFromTheCamera(benchmark::State& state) {
  engine::Engine e;
  BuildLevel(e, static_cast<int>(state.range(0)));
  engine::SceneObject* camObj = e.CreateObject("Main Camera");
  camObj->transform()->SetPosition({0, 13, -9});
  camObj->transform()->LookAt({0, 0, 0});
  engine::Camera* cam = camObj->AddComponent<engine::Camera>();
  engine::Physics& ph = engine::Physics::Of(e);
  float x = 0;
  for (auto _ : state) {
    engine::RaycastHit hit;
    // The pointer sweeps across the screen in steps of 7, from 7 to 1001 and then back to 0, so
    // successive casts do not repeat one ray. The mask 1 << 8 lets only the ground's layer count.
    x = x > 1000 ? 0 : x + 7;
    bool any = ph.Raycast(cam->ScreenPointToRay(engine::Vec2{x, 900}), hit,
                          engine::Physics::kInfinity, 1 << 8);
    benchmark::DoNotOptimize(any);
  }
}
BENCHMARK(BM_GroundRayFromTheCamera)->Arg(20)->Arg(60);

void BM_FrameWithABrainAndThreeVirtualCameras(benchmark::State& state) {
  engine::Engine e;
  BuildLevel(e, 40);
  engine::SceneObject* camObj = e.CreateObject("Main Camera");
  camObj->AddComponent<engine::Camera>();
  camObj->AddComponent<engine::CameraBrain>();
  engine::SceneObject* target = e.CreateObject("FollowTarget");
  for (int i = 0; i < 3; ++i) {
    auto* v = e.CreateObject("vcam")->AddComponent<engine::VirtualCamera>();
    v->priority = 10 * i;
    v->follow = target->transform();
    v->lookAt = target->transform();
  }
  for (auto _ : state) {
    // Moving the target before each frame gives the three cameras, which all follow and look at
    // it, a new place to work out.
    target->transform()->Translate({0.01f, 0, 0});
    e.Frame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_FrameWithABrainAndThreeVirtualCameras);

}  // namespace

BENCHMARK_MAIN();
