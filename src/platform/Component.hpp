// The base of every behaviour attached to a scene object, with the engine's lifecycle calls.
#pragma once

#include <cstdint>

#include "platform/Coroutine.hpp"
#include "platform/Ref.hpp"

namespace engine {

class Engine;
class SceneObject;
class Transform;

/// Override any of the lifecycle calls. Order for one component:
///   Awake (when its object is first active; right away for `AddComponent` outside a build,
///   at the end of a scene build or `Instantiate` otherwise), OnEnable, Start (before its first
///   Update, in the next frame's start phase), Update and LateUpdate every frame while it is
///   enabled on an active object, OnDisable when it stops being so, OnDestroy when its object is
///   destroyed (only if Awake ran).
class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  SceneObject* gameObject() const { return object_; }
  Transform* transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  /// Enabling or disabling calls OnEnable or OnDisable when the object is active.
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const;
  bool awoken() const { return awoken_; }
  /// The bits of the engine's kept per-type lists this component is in (see `Engine::KindOf`).
  uint64_t kinds() const { return kinds_; }
  bool started() const { return started_; }

  /// Starts a delayed step owned by this component; it stops when this object is destroyed.
  void StartCoroutine(Task task);
  /// Stops every delayed step of this component.
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* object_ = nullptr;
  uint64_t kinds_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace engine
