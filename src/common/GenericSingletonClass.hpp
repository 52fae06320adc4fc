// The single-instance base of the level controller, the pack list and the camera manager.
#pragma once

#include "platform/Component.hpp"
#include "platform/Engine.hpp"
#include "platform/Ref.hpp"
#include "platform/SceneObject.hpp"

/// Keeps one record of "the instance" per component type T. T derives from
/// `GenericSingletonClass<T>` and names itself with `static constexpr const char* kTypeName`
/// (the name of the object `Instance()` creates when the scene has none).
template <class T>
class GenericSingletonClass : public engine::Component {
 public:
  /// Authored: the recorded instance's object survives scene loads.
  bool isDontDestryOnLoad = false;

  /// The recorded instance of the current engine's scenes. When none is recorded, or the
  /// recorded one's object is gone or being destroyed, the first active T of the loaded scenes
  /// is recorded; failing that a new object named `T::kTypeName` with a fresh T is created.
  /// Never null. The pointer is for this call; keep an `engine::Ref<T>` across frames.
  static T* Instance() {
    engine::Ref<T>& rec = Record();
    if (!rec.IsLiveAndWell()) {
      engine::Engine& e = engine::Engine::Current();
      rec.Reset(e.FindObjectOfType<T>());
      if (!rec.IsLiveAndWell()) {
        engine::SceneObject* obj = e.CreateObject(T::kTypeName);
        rec.Reset(obj->AddComponent<T>());
      }
    }
    return rec.get();
  }

  /// True when a live instance is recorded (does not look one up).
  static bool HasInstance() { return Record().IsLiveAndWell(); }

  /// Creation: sets the target frame rate to 120 and records this component when no live
  /// instance is recorded (then keeps its object across loads when `isDontDestryOnLoad`). A later
  /// duplicate is neither recorded nor destroyed. Subclasses that override call this first.
  void Awake() override {
    engine().time().targetFrameRate = 120;
    engine::Ref<T>& rec = Record();
    if (rec.IsLiveAndWell() && rec.get() != static_cast<T*>(this)) return;
    rec.Reset(static_cast<T*>(this));
    if (isDontDestryOnLoad) engine().DontDestroyOnLoad(gameObject());
  }

 private:
  static engine::Ref<T>& Record() {
    static engine::Ref<T> record;
    return record;
  }
};
