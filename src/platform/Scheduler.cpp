/*
 * Drives coroutine steps from frame to frame. Start runs a task up to its first wait, and the
 * awaiters reach the scheduler through g_current to record that wait on the running step. Resume
 * continues the leaf of each due step, and Sweep destroys the finished, stopped and ownerless ones
 * after the loop.
 */
#include "platform/Scheduler.hpp"

namespace engine {

namespace {
Scheduler* g_current = nullptr;

// Makes `s` the scheduler that the awaiters talk to for the length of a scope.
class CurrentScope {
 public:
  explicit CurrentScope(Scheduler* s) : prev_(g_current) { g_current = s; }
  ~CurrentScope() { g_current = prev_; }

 private:
  Scheduler* prev_;
};
}  // namespace

Scheduler* Scheduler::current() {
  return g_current;
}

void Wait::await_suspend(coro::coroutine_handle<> h) const {
  if (Scheduler* s = Scheduler::current()) s->SuspendCurrentFor(h, seconds);
}

void NextFrame::await_suspend(coro::coroutine_handle<> h) const {
  if (Scheduler* s = Scheduler::current()) s->SuspendCurrentOneFrame(h);
}

Scheduler::~Scheduler() {
  for (auto& s : steps_)
    Finish(*s);
  for (auto& s : added_)
    Finish(*s);
}

void Scheduler::Finish(Step& s) {
  if (s.root) s.root.destroy();
  s.root = {};
  s.leaf = {};
}

void Scheduler::Start(Task task, LifeToken owner) {
  if (!task.valid() || !owner || !owner->alive || owner->dying) return;
  auto step = std::make_unique<Step>();
  step->root = task.Release();
  step->leaf = step->root;
  step->owner = std::move(owner);
  step->startedFrame = frame_;
  step->resumeFrame = frame_ + 1;  // a step that never waits ends right here

  CurrentScope scope(this);
  // A running step may itself call Start, so the outer step is put back afterwards; otherwise its
  // next wait would not be recorded on it.
  Step* prev = running_;
  running_ = step.get();
  step->root.resume();
  running_ = prev;

  if (step->root.done() || step->stopped) {
    Finish(*step);
    return;
  }
  (resuming_ ? added_ : steps_).push_back(std::move(step));
}

void Scheduler::StopAll(const Life* owner) {
  for (auto* list : {&steps_, &added_})
    for (auto& s : *list)
      if (s->owner.get() == owner) s->stopped = true;
  // During Start the new step is in neither list yet, so it has to be flagged through running_.
  if (running_ && running_->owner.get() == owner) running_->stopped = true;
  // A coroutine must not be destroyed while it executes, so in that case the flags wait for a
  // later sweep.
  if (!resuming_ && !running_) Sweep();
}

void Scheduler::SuspendCurrentFor(coro::coroutine_handle<> leaf, float seconds) {
  if (!running_) return;
  running_->leaf = leaf;
  running_->waitStart = now_;
  running_->waitSeconds = seconds;
  running_->resumeFrame = -1;
}

void Scheduler::SuspendCurrentOneFrame(coro::coroutine_handle<> leaf) {
  if (!running_) return;
  running_->leaf = leaf;
  running_->resumeFrame = frame_ + 1;
}

void Scheduler::Resume(double now, int64_t frame) {
  SetClock(now, frame);
  CurrentScope scope(this);
  resuming_ = true;
  // Steps started during this phase wait in `added_` and join after it.
  for (size_t i = 0; i < steps_.size(); ++i) {
    Step& s = *steps_[i];
    if (s.stopped || !s.owner->alive || s.owner->dying) {
      s.stopped = true;
      continue;
    }
    // A 0.5 s wait begun at 10.0 is due at 10.5; the 1e-6 slack also admits a frame at 10.4999995.
    bool due = s.resumeFrame >= 0 ? frame >= s.resumeFrame
                                  : (now - s.waitStart) >= double(s.waitSeconds) - 1e-6;
    if (!due) continue;
    running_ = &s;
    s.leaf.resume();
    running_ = nullptr;
    if (s.root.done()) s.stopped = true;
  }
  resuming_ = false;
  Sweep();
  for (auto& s : added_)
    steps_.push_back(std::move(s));
  added_.clear();
}

void Scheduler::Sweep() {
  size_t w = 0;
  for (size_t r = 0; r < steps_.size(); ++r) {
    Step& s = *steps_[r];
    if (s.stopped || !s.owner->alive || s.owner->dying) {
      Finish(s);
      continue;
    }
    // Closes gaps while keeping start order: with A, B, C and B stopped, C moves to slot 1 and the
    // size becomes 2.
    if (w != r) steps_[w] = std::move(steps_[r]);
    ++w;
  }
  steps_.resize(w);
}

}  // namespace engine
