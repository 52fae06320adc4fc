// Weak handles to scene objects and components: a `Ref<T>` tests false once its target is gone.
#pragma once

#include <memory>
#include <type_traits>

namespace engine {

/// Shared by an object and every handle to it. `alive` turns false when the object is destroyed
/// (at the end of the frame of its `Destroy`); `dying` turns true at the `Destroy` call itself, so
/// that tweens and delayed steps stop at once.
struct Life {
  bool alive = true;
  bool dying = false;
};
using LifeToken = std::shared_ptr<Life>;

/// Base of everything a `Ref` can point at.
class Tracked {
 public:
  Tracked() : life_(std::make_shared<Life>()) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { life_->alive = false; }
  const LifeToken& life() const { return life_; }

 protected:
  LifeToken life_;
};

class Transform;
LifeToken LifeOf(const Transform* t);

/// A non-owning handle. Keep a `Ref` (never a raw pointer) across frames: it reads as null once its
/// target's object has been destroyed, so nothing ever dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.ptr_), life_(o.life_) {}

  void Reset(T* p) {
    ptr_ = p;
    if (!p) {
      life_.reset();
    } else if constexpr (std::is_base_of_v<Tracked, T>) {
      life_ = p->life();
    } else {
      life_ = LifeOf(p);
    }
  }

  /// The target, or null when it was never set or has been destroyed.
  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  /// True while the target lives and no `Destroy` has been asked for it.
  bool IsLiveAndWell() const { return life_ && life_->alive && !life_->dying; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  LifeToken life_;
};

}  // namespace engine
