// Delayed steps: the frame at which a wait resumes, and who stops them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.hpp"

using engine::Component;
using engine::Engine;
using engine::NextFrame;
using engine::SceneObject;
using engine::Task;
using engine::Wait;

namespace {

// Starts `waits` in sequence from Start (or Update), noting the frame at which each resumes.
class Waiter : public Component {
 public:
  std::vector<float> waits;  // a negative entry means one NextFrame
  bool fromUpdate = false;
  std::vector<int64_t> resumedAt;
  bool finished = false;

  void Start() override {
    if (!fromUpdate) StartCoroutine(Run());
  }
  void Update() override {
    if (fromUpdate && !started_) {
      started_ = true;
      StartCoroutine(Run());
    }
  }

 private:
  Task Run() {
    for (float w : waits) {
      if (w < 0)
        co_await NextFrame();
      else
        co_await Wait(w);
      resumedAt.push_back(engine().time().frameCount);
    }
    finished = true;
  }
  bool started_ = false;
};

Waiter* MakeWaiter(Engine& e, std::vector<float> waits, bool fromUpdate = false) {
  Waiter* w = e.CreateObject("waiter")->AddComponent<Waiter>();
  w->waits = std::move(waits);
  w->fromUpdate = fromUpdate;
  return w;
}

TEST(DelayedSteps, ResumeAtTheFirstFrameWithEnoughFrameTime) {
  // Frames are numbered from 1; a step started in frame 1 waits from that frame's time.
  struct Case {
    float dt;
    std::vector<float> waits;
    bool fromUpdate;
    std::vector<int64_t> resumeFrames;
  };
  const Case cases[] = {
      {1 / 60.f, {0.65f}, false, {40}},      // 39 frames of 1/60 s reach 0.65 s
      {1 / 60.f, {0.085f}, false, {7}},      // 5.1 frames round up to 6
      {0.1f, {1.25f}, false, {14}},          // 12.5 frames round up to 13
      {1 / 60.f, {0.0f}, true, {1}},         // a zero wait started in Update: same frame
      {1 / 60.f, {-1.0f}, true, {2}},        // one frame
      {0.25f, {0.5f, 0.5f}, false, {3, 5}},  // the second wait counts from the first's resume
      {0.25f, {0.0f, -1.0f, 0.0f}, false, {1, 2, 3}},  // a zero wait inside the phase: next frame
  };
  for (const Case& c : cases) {
    Engine e;
    Waiter* w = MakeWaiter(e, c.waits, c.fromUpdate);
    for (int f = 0; f < 60 && !w->finished; ++f)
      e.Frame(c.dt);
    EXPECT_EQ(w->resumedAt, c.resumeFrames) << "dt " << c.dt << ", first wait " << c.waits[0];
  }
}

TEST(DelayedSteps, StopWhenTheirObjectIsDestroyed) {
  Engine e;
  Waiter* w = MakeWaiter(e, {0.5f, 0.5f});
  engine::Ref<Waiter> ref(w);
  e.Frame(0.1f);
  e.Destroy(w->gameObject());
  e.Frame(0.1f);
  EXPECT_FALSE(ref);
  for (int f = 0; f < 20; ++f)
    e.Frame(0.1f);  // nothing resumes into the destroyed component
  EXPECT_EQ(e.scheduler().running(), 0u);
}

TEST(DelayedSteps, OnAKeptObjectOutliveASceneLoad) {
  Engine e;
  Waiter* kept = nullptr;
  Waiter* dropped = nullptr;
  e.RegisterScene(0, "A", [&](Engine& en) {
    kept = MakeWaiter(en, {0.3f});
    en.DontDestroyOnLoad(kept->gameObject());
    dropped = MakeWaiter(en, {0.3f});
  });
  e.RegisterScene(1, "B", [](Engine&) {});
  e.LoadSceneNow(0);
  engine::Ref<Waiter> keptRef(kept), droppedRef(dropped);
  e.Frame(0.1f);
  e.LoadScene(1);
  for (int f = 0; f < 5; ++f)
    e.Frame(0.1f);
  ASSERT_TRUE(keptRef);
  EXPECT_TRUE(keptRef->finished);
  EXPECT_FALSE(droppedRef);
}

TEST(DelayedSteps, AwaitingAStepRunsItToTheEndFirst) {
  struct Nested : Component {
    std::vector<int> order;
    Task Inner() {
      order.push_back(1);
      co_await Wait(0.2f);
      order.push_back(2);
    }
    Task Outer() {
      order.push_back(0);
      co_await Inner();
      order.push_back(3);
    }
    void Start() override { StartCoroutine(Outer()); }
  };
  Engine e;
  Nested* n = e.CreateObject("n")->AddComponent<Nested>();
  e.Frame(0.1f);
  EXPECT_EQ(n->order, (std::vector<int>{0, 1}));
  e.Frame(0.1f);
  e.Frame(0.1f);
  EXPECT_EQ(n->order, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
