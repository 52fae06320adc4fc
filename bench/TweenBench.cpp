// The cost of creating and running tweens, and proof that a warm pool allocates nothing per tween.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <new>

#include "platform/Engine.hpp"
#include "platform/Tweens.hpp"

#include "BenchSupport.hpp"

namespace {

using bench::g_allocations;

using engine::Ease;
using engine::LoopType;
using engine::Tweens;
using engine::Vec3;

// A stand-in for the game's components: what their tween actions capture.
struct Panel : engine::Component {
  float opacity = 0;
  int arrived = 0;
  std::function<void()> continuation = [] {};
};

// One burst of the game's typical tweens: a coin sequence with a completion that captures `this`
// and a std::function, a fading float writing to a component, a punch, a pulse that is stopped,
// and a zero-length scale.
void Burst(Tweens& tw, engine::Transform* t, Panel* p) {
  tw.Sequence()
      .Append(tw.Move(t, {100, 200, 0}, 0.5f).SetEase(Ease::OutBack))
      .Append(tw.Move(t, {0, 900, 0}, 0.5f).SetEase(Ease::InBack), 0.15f)
      .OnComplete([p, cont = p->continuation] {
        ++p->arrived;
        cont();
      });
  tw.Float(1, 0, 1.2f, [p](float v) { p->opacity = v; }).SetDelay(0.1f).SetTarget(p);
  tw.PunchScale(t, {0.15f, 0.15f, 0.15f}, 0.25f, 0, 1).SetEase(Ease::Linear);
  engine::Tween pulse = tw.Scale(t, 1.15f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  tw.Scale(t, 0.0f, 0).OnComplete([p] { p->opacity = 1; });
  pulse.Kill();
}

void RunToEnd(engine::Engine& e) {
  for (int i = 0; i < 90; ++i)
    e.Frame(1.0f / 60.0f);
}

void BM_TweenBurstsAfterWarmUp(benchmark::State& state) {
  engine::Engine e;
  Tweens& tw = Tweens::Of(e);
  const int objects = static_cast<int>(state.range(0));
  std::vector<engine::Transform*> ts;
  std::vector<Panel*> ps;
  for (int i = 0; i < objects; ++i) {
    engine::SceneObject* o = e.CreateObject("coin");
    ts.push_back(o->transform());
    ps.push_back(o->AddComponent<Panel>());
  }
  // Warm-up: the pool grows to the most tweens alive at once.
  size_t warmStart = g_allocations;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < objects; ++i)
      Burst(tw, ts[size_t(i)], ps[size_t(i)]);
    RunToEnd(e);
  }
  // Shows the counter is live: growing the pool does allocate.
  state.counters["warm_up_allocations"] = double(g_allocations - warmStart);
  size_t allocations = 0, tweensMade = 0;
  for (auto _ : state) {
    size_t before = g_allocations;
    for (int i = 0; i < objects; ++i)
      Burst(tw, ts[size_t(i)], ps[size_t(i)]);
    RunToEnd(e);
    allocations += g_allocations - before;
    tweensMade += size_t(objects) * 7;
  }
  state.counters["allocations_per_tween"] =
      benchmark::Counter(tweensMade ? double(allocations) / double(tweensMade) : 0.0);
  state.SetItemsProcessed(int64_t(tweensMade));
  if (allocations) state.SkipWithError("a warm tween pool allocated");
}
BENCHMARK(BM_TweenBurstsAfterWarmUp)->Arg(10)->Arg(100);

void BM_FrameWithRunningTweens(benchmark::State& state) {
  engine::Engine e;
  Tweens& tw = Tweens::Of(e);
  for (int i = 0; i < state.range(0); ++i) {
    engine::Transform* t = e.CreateObject("card")->transform();
    tw.Scale(t, 1.15f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state)
    e.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithRunningTweens)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
