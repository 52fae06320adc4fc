// Runs the delayed steps of one engine: who owns them, when each resumes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Coroutine.hpp"
#include "platform/Ref.hpp"

namespace engine {

/// Resume rule: a step that starts waiting s seconds in the frame whose time is T0 resumes in the
/// delayed-step phase of the first frame whose time T satisfies T - T0 >= s (within 1e-6 s).
/// A wait of 0 or less therefore resumes in the same frame's phase when it starts before that
/// phase, else in the next frame's. `NextFrame` resumes in the next frame's phase. Steps resume
/// in the order they were started. A step stops, without running further, once its owner's
/// object is destroyed or being destroyed.
class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  /// Runs `task` at once up to its first wait. `owner` is the life of the owning component.
  void Start(Task task, LifeToken owner);
  /// Stops every step owned by `owner` (destroys their frames).
  void StopAll(const Life* owner);
  /// The delayed-step phase of a frame: `now` is the frame's time, `frame` its number.
  void Resume(double now, int64_t frame);
  /// Drops the steps whose owners are gone.
  void Sweep();
  size_t running() const { return steps_.size(); }

  // Used by the awaiters.
  static Scheduler* current();
  void SuspendCurrentFor(coro::coroutine_handle<> leaf, float seconds);
  void SuspendCurrentOneFrame(coro::coroutine_handle<> leaf);
  void SetClock(double now, int64_t frame) {
    now_ = now;
    frame_ = frame;
  }

 private:
  struct Step {
    Task::Handle root;
    coro::coroutine_handle<> leaf;
    LifeToken owner;
    double waitStart = 0;
    float waitSeconds = 0;
    int64_t resumeFrame = -1;  // >= 0: a one-frame wait
    int64_t startedFrame = 0;
    bool stopped = false;
  };
  static void Finish(Step& s);

  std::vector<std::unique_ptr<Step>> steps_;
  std::vector<std::unique_ptr<Step>> added_;
  Step* running_ = nullptr;
  bool resuming_ = false;
  double now_ = 0;
  int64_t frame_ = 0;
};

}  // namespace engine
