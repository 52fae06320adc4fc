// The engine context: objects, scenes, templates, time, services and the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Scheduler.hpp"
#include "platform/Template.hpp"
#include "platform/Time.hpp"

namespace engine {

/// The points in a frame where services plug in (see `Engine::Frame`).
enum class FramePhase {
  kInput,     // 1. latch this frame's input
  kUiEvents,  // 3. dispatch pointer events to the interface
  kTweens,    // 6. advance tweens
  kDraw,      // 9. draw the frame
};

/// One engine per running game (tests may make several, one after another). Single-threaded:
/// everything happens inside `Frame`, called once per frame by the backend (a loop headless, the
/// window's event loop, the browser's animation frame). Nothing inside a frame blocks.
///
/// Frame order:
///   1. input is latched (kInput hooks);
///   2. Start for every enabled component on an active object that has not started;
///   3. UI events (kUiEvents hooks);
///   4. Update on every started, enabled component of an active object, in creation order;
///   5. delayed steps resume (see `Scheduler`);
///   6. tweens advance (kTweens hooks);
///   7. LateUpdate, as Update;
///   8. destroys take effect, then a requested scene load (old objects: OnDisable, OnDestroy;
///      new scene: Awake and OnEnable now, Start next frame);
///   9. the frame is drawn (kDraw hooks).
/// Components created during a phase join from the next phase that walks them; destroyed ones
/// are skipped from their `Destroy` call on.
/// The live components of one type, in creation order: a view over an engine's list, to walk
/// within one call (see `Engine::ComponentsOf`).
template <class T>
class ComponentsView {
 public:
  explicit ComponentsView(const std::vector<Component*>& items) : items_(&items) {}
  size_t size() const { return items_->size(); }
  bool empty() const { return items_->empty(); }
  T* operator[](size_t i) const { return static_cast<T*>((*items_)[i]); }
  struct Iterator {
    std::vector<Component*>::const_iterator it;
    T* operator*() const { return static_cast<T*>(*it); }
    Iterator& operator++() {
      ++it;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return it != o.it; }
  };
  Iterator begin() const { return {items_->begin()}; }
  Iterator end() const { return {items_->end()}; }

 private:
  const std::vector<Component*>* items_;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The most recently created engine that still exists. Asserts one exists.
  static Engine& Current();
  static bool HasCurrent();

  // ---- objects ----
  /// A new active object at the scene root (or under `parent`), at the origin.
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  /// Destroys the object and its children at the end of the frame. Its delayed steps and tweens
  /// stop at once; `Ref`s to it read null once it is gone. Null and repeated calls are ignored.
  void Destroy(SceneObject* obj);
  /// Keeps the object (moved to the scene root) across scene loads.
  void DontDestroyOnLoad(SceneObject* obj);
  /// Every live object, in creation order (including hidden ones).
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  /// Looks an object up by its id; null when gone.
  SceneObject* FindById(uint64_t id) const;

  /// First active, not destroying component of type T, in creation order; null if none.
  template <class T>
  T* FindObjectOfType() const {
    if constexpr (std::is_base_of_v<Component, T>) {
      for (T* t : ComponentsOf<T>())
        if (IsFindable(t)) return t;
    } else {
      for (Component* c : components_)
        if (auto* t = dynamic_cast<T*>(c))
          if (IsFindable(c)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    auto take = [&](T* t, Component* c) {
      if (includeInactive ? !c->gameObject()->isDestroying() : IsFindable(c)) out.push_back(t);
    };
    if constexpr (std::is_base_of_v<Component, T>) {
      for (T* t : ComponentsOf<T>())
        take(t, t);
    } else {
      for (Component* c : components_)
        if (auto* t = dynamic_cast<T*>(c)) take(t, c);
    }
    return out;
  }
  /// Every live component in creation order.
  const std::vector<Component*>& components() const { return components_; }
  /// Every live component of type T (or derived from it) in creation order, whether enabled or
  /// not: the walks a frame makes over one kind (renderers, cameras, colliders) go through these
  /// rather than testing every component's type. The list is kept up to date as components are
  /// added and destroyed; the first call for a type builds it. Components added while the view is
  /// walked land at its end; destroyed ones stay until the end-of-frame clean-up, so walk it by
  /// index when the loop's calls may add components.
  template <class T>
  ComponentsView<T> ComponentsOf() const {
    static_assert(std::is_base_of_v<Component, T>, "a component type");
    return ComponentsView<T>(ListOf<T>().items);
  }
  /// The bit that stands for type T in `Component::kinds()` (T's list is kept from now on), so a
  /// walk over objects can tell its components apart without a type test each; 0 once 64 types
  /// are kept (`KindCast` then falls back to a type test).
  template <class T>
  uint64_t KindOf() const {
    return ListOf<T>().bit;
  }

  // ---- templates ----
  /// Builds a fresh tree from `t` under `parent` (null: scene root) at world `position` and
  /// `rotation`; its components get Awake/OnEnable before this returns. Null when `t` is empty.
  SceneObject* Instantiate(const Template& t, Vec3 position, Quat rotation,
                           Transform* parent = nullptr);
  /// Same, keeping the position the template gives, relative to `parent`.
  SceneObject* Instantiate(const Template& t, Transform* parent = nullptr);

  /// Defers the Awake/OnEnable of components added until the outermost `EndBuild`, so that a
  /// builder can set authored fields first. Scene builders and `Instantiate` do this for you.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  // ---- scenes ----
  using SceneBuilder = std::function<void(Engine&)>;
  void RegisterScene(int buildIndex, std::string name, SceneBuilder build);
  /// Asks for a scene load at the end of this frame (the last request wins). Unknown indices
  /// and names are ignored.
  void LoadScene(int buildIndex);
  void LoadScene(const std::string& name);
  /// Loads at once (start-up and tests; not from inside a frame).
  void LoadSceneNow(int buildIndex);
  int activeSceneIndex() const { return activeIndex_; }
  const std::string& activeSceneName() const { return activeName_; }
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  bool HasScene(int buildIndex) const;
  /// Index of the first registered scene (lowest build index), or -1.
  int FirstSceneIndex() const;
  /// How many scene loads have completed.
  int sceneLoads() const { return sceneLoads_; }
  /// A scene load in short pieces, for a start-up that must not hold the browser's page for
  /// long. While loads are held, a frame leaves the load it asks for pending (`sceneRequested`);
  /// `BuildRequestedScene` then replaces the scene with the requested one, its components'
  /// Awake/OnEnable held back, and `WakeBuiltScene` runs those in their order, at most `count`
  /// a call (true once all have run and the load is complete). Together they do what a frame's
  /// own load does; a frame or `LoadSceneNow` first finishes a load left half woken.
  void HoldSceneLoads(bool hold) { holdSceneLoads_ = hold; }
  bool sceneRequested() const { return requestedScene_ >= 0; }
  /// False when no load was asked for (nothing changes then).
  bool BuildRequestedScene();
  bool WakeBuiltScene(size_t count);

  // ---- time and frames ----
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  /// Runs one whole frame of `dt` seconds.
  void Frame(float dt);
  Scheduler& scheduler() { return scheduler_; }

  /// Registers `fn` to run at `phase` of every frame, after the hooks added before it.
  void AddHook(FramePhase phase, std::function<void()> fn);

  // ---- services ----
  /// Installs the engine's instance of service S (replacing any earlier one).
  template <class S>
  S& Provide(std::unique_ptr<S> s) {
    S& ref = *s;
    services_[std::type_index(typeid(S))] = std::shared_ptr<void>(std::move(s));
    return ref;
  }
  /// The service S, or null when none was provided.
  template <class S>
  S* TryGet() const {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  /// The service S; creates a default one on first use when S can be default-constructed.
  template <class S>
  S& Get() {
    if (S* s = TryGet<S>()) return *s;
    if constexpr (std::is_default_constructible_v<S>) {
      return Provide(std::make_unique<S>());
    } else {
      std::abort();
    }
  }

 private:
  friend class SceneObject;
  friend class Component;
  bool IsFindable(const Component* c) const;
  void Register(Component* c);
  void RunAwake(Component* c);
  void RunEnable(Component* c);
  void RunDisable(Component* c);
  void ApplyDestroys();
  void DestroyNow(SceneObject* obj);
  void ApplySceneLoad();
  // Awake and OnEnable of a built component, unless it died or is hidden meanwhile.
  void Wake(Component* c);
  void RunHooks(FramePhase p);
  void CompactLists();
  using Matcher = bool (*)(Component*);
  struct TypeList {
    Matcher matches;
    uint64_t bit = 0;
    std::vector<Component*> items;
  };
  struct Membership {
    std::vector<TypeList*> lists;
    uint64_t kinds = 0;
  };
  template <class T>
  TypeList& ListOf() const {
    return ListOf(std::type_index(typeid(T)),
                  [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
  }
  TypeList& ListOf(std::type_index type, Matcher matches) const;
  /// The kept lists a component of `c`'s dynamic type belongs to.
  const Membership& MembershipOf(Component* c) const;

  struct SceneEntry {
    int index;
    std::string name;
    SceneBuilder build;
  };

  Engine* previous_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<std::unique_ptr<SceneObject>> graveyard_;  // deleted after the lists are compacted
  std::vector<Component*> components_;
  // Per-type lists (see `ComponentsOf`), and which of them each dynamic type belongs to, so that
  // adding a component costs one look-up rather than one type test per list.
  mutable std::unordered_map<std::type_index, std::unique_ptr<TypeList>> typeLists_;
  mutable std::unordered_map<std::type_index, Membership> membership_;
  std::vector<Component*> pendingAwake_;
  std::vector<Ref<SceneObject>> pendingDestroy_;
  int buildDepth_ = 0;
  uint64_t nextId_ = 1;
  bool listsDirty_ = false;

  std::vector<SceneEntry> scenes_;
  int activeIndex_ = -1;
  std::string activeName_;
  int requestedScene_ = -1;
  int sceneLoads_ = 0;
  bool holdSceneLoads_ = false;
  // A load built by BuildRequestedScene whose components WakeBuiltScene wakes, from `wakeNext_`.
  bool sceneWaking_ = false;
  std::vector<Component*> waking_;
  size_t wakeNext_ = 0;

  Time time_;
  Scheduler scheduler_;
  std::vector<std::pair<FramePhase, std::function<void()>>> hooks_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

/// `c` as a T when it is one (null otherwise), where `kind` is `Engine::KindOf<T>()`.
template <class T>
T* KindCast(Component* c, uint64_t kind) {
  if (!kind) return dynamic_cast<T*>(c);
  return (c->kinds() & kind) ? static_cast<T*>(c) : nullptr;
}
template <class T>
const T* KindCast(const Component* c, uint64_t kind) {
  if (!kind) return dynamic_cast<const T*>(c);
  return (c->kinds() & kind) ? static_cast<const T*>(c) : nullptr;
}

/// Shorthands for game code.
inline Engine& CurrentEngine() {
  return Engine::Current();
}

}  // namespace engine
