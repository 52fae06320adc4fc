// The cost of one engine frame with a scene of many updating components.
#include <benchmark/benchmark.h>

#include "platform/Engine.hpp"

namespace {

class Spinner : public engine::Component {
 public:
  void Update() override { transform()->Rotate({0, 90.0f * engine().time().deltaTime, 0}); }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  engine::Engine e;
  for (int i = 0; i < state.range(0); ++i) {
    engine::SceneObject* o = e.CreateObject("spinner");
    o->AddComponent<Spinner>();
    e.CreateObject("child", o->transform());
  }
  for (auto _ : state)
    e.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
