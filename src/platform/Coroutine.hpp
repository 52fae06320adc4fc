// Delayed steps: C++20 coroutines owned by a component, resumed by the engine between frames.
//
//   engine::Task Blink() {
//     co_await engine::Wait(0.65f);   // at least 0.65 s of frame time
//     co_await engine::NextFrame();   // the next frame's resume step
//   }
//   StartCoroutine(Blink());          // inside a component
//
// The toolchain of the browser build only ships <experimental/coroutine>; this header picks
// whichever the standard library provides.
#pragma once

#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif

#include <exception>
#include <utility>

namespace engine {

/// A delayed step. Start it with `Component::StartCoroutine`; it runs at once up to its first
/// `co_await`, then resumes in the frame's delayed-step phase. Awaiting a `Task` inside another
/// runs it as a sub-step and continues when it ends. Destroying a `Task` destroys its frame.
class Task {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
#ifdef __EMSCRIPTEN__
    // WebAssembly without tail calls (older phones) cannot hand control over symmetrically: the
    // awaiting step is resumed from here, one stack level per nested sub-step. Nothing touches
    // this frame afterwards, so the awaiting step may destroy it.
    void await_suspend(Handle h) noexcept {
      if (auto next = h.promise().continuation) next.resume();
    }
#else
    coro::coroutine_handle<> await_suspend(Handle h) noexcept {
      auto next = h.promise().continuation;
      if (next) return next;
      return coro::noop_coroutine();
    }
#endif
    void await_resume() noexcept {}
  };

  struct promise_type {
    coro::coroutine_handle<> continuation;
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (h_) h_.destroy();
  }

  bool valid() const {
    return static_cast<bool>(h_);
  }
  bool done() const {
    return !h_ || h_.done();
  }
  /// Hands the frame over to the scheduler.
  Handle Release() {
    return std::exchange(h_, {});
  }

  // Awaiting a task runs it as a sub-step of the awaiting one.
  bool await_ready() const noexcept {
    return !h_ || h_.done();
  }
#ifdef __EMSCRIPTEN__
  // See FinalAwaiter: `this` may be gone once the sub-step returns.
  void await_suspend(coro::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    h_.resume();
  }
#else
  coro::coroutine_handle<> await_suspend(coro::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
  }
#endif
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

/// Suspends the running delayed step for `seconds` of frame time (see `Scheduler`).
struct Wait {
  float seconds;
  explicit Wait(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

/// Suspends the running delayed step until the next frame's delayed-step phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
