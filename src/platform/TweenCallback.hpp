// A move-only callable with an inline buffer, so that tween actions cost no heap allocation.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Sig>
class TweenCallback;

/// Holds any callable of signature R(Args...). Callables up to `kInlineSize` bytes (a lambda
/// capturing `this` plus a std::function, or a few `Ref`s) live inside the object; larger ones
/// are moved to the heap, which the game avoids. An empty callback does nothing when called and
/// returns a value-initialised R.
template <class R, class... Args>
class TweenCallback<R(Args...)> {
 public:
  static constexpr size_t kInlineSize = 64;

  TweenCallback() = default;
  TweenCallback(std::nullptr_t) {}
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TweenCallback> &&
                                              std::is_invocable_r_v<R, F&, Args...>>>
  TweenCallback(F&& f) {
    Assign(std::forward<F>(f));
  }
  TweenCallback(TweenCallback&& o) noexcept { MoveFrom(o); }
  TweenCallback& operator=(TweenCallback&& o) noexcept {
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  TweenCallback(const TweenCallback&) = delete;
  TweenCallback& operator=(const TweenCallback&) = delete;
  ~TweenCallback() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  /// True when the callable lives in the inline buffer (no heap allocation was made).
  bool IsInline() const { return ops_ && ops_->inlined; }

  R operator()(Args... args) {
    if (!ops_) return R();
    return ops_->call(Object(), std::forward<Args>(args)...);
  }

  void Reset() {
    if (!ops_) return;
    ops_->destroy(Object());
    if (!ops_->inlined) ::operator delete(heap_);
    ops_ = nullptr;
  }

  /// Whether a callable of type F is stored inline.
  template <class F>
  static constexpr bool FitsInline() {
    return sizeof(F) <= kInlineSize && alignof(F) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<F>;
  }

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*destroy)(void*);
    void (*move)(void* from, void* to);  // inline only
    bool inlined;
  };

  template <class F>
  static const Ops* OpsFor() {
    static const Ops ops{
        [](void* p, Args&&... a) -> R { return (*static_cast<F*>(p))(std::forward<Args>(a)...); },
        [](void* p) { static_cast<F*>(p)->~F(); },
        [](void* from, void* to) {
          new (to) F(std::move(*static_cast<F*>(from)));
          static_cast<F*>(from)->~F();
        },
        FitsInline<F>()};
    return &ops;
  }

  template <class F>
  void Assign(F&& f) {
    using D = std::decay_t<F>;
    if constexpr (std::is_pointer_v<D>) {
      if (!f) return;
    }
    if constexpr (FitsInline<D>()) {
      new (buffer_) D(std::forward<F>(f));
    } else {
      heap_ = ::operator new(sizeof(D));
      new (heap_) D(std::forward<F>(f));
    }
    ops_ = OpsFor<D>();
  }

  void MoveFrom(TweenCallback& o) {
    if (!o.ops_) return;
    ops_ = o.ops_;
    if (ops_->inlined) {
      ops_->move(o.buffer_, buffer_);
    } else {
      heap_ = o.heap_;
    }
    o.ops_ = nullptr;
  }

  void* Object() { return ops_->inlined ? static_cast<void*>(buffer_) : heap_; }

  const Ops* ops_ = nullptr;
  union {
    alignas(std::max_align_t) unsigned char buffer_[kInlineSize];
    void* heap_;
  };
};

}  // namespace engine
