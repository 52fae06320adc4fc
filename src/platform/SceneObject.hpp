// A named object of a scene: active flag, layer, transform and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Transform.hpp"

namespace engine {

class Engine;

/// Created through `Engine::CreateObject` or `Instantiate`; owned by the engine's object list and
/// destroyed only by `Engine::Destroy` (at the end of the frame) or a scene load.
class SceneObject : public Tracked {
 public:
  SceneObject(Engine& engine, std::string name, uint64_t id);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  /// Unique for the engine's lifetime; never reused.
  uint64_t id() const { return id_; }
  Engine& engine() const { return *engine_; }

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every parent active.
  bool activeInHierarchy() const;
  /// Shows or hides the object and its children; runs Awake/OnEnable or OnDisable as needed.
  void SetActive(bool active);

  /// Layer number 0..31 (named layers come with the physics service).
  int layer = 0;
  /// Kept across scene loads (set on root objects by `Engine::DontDestroyOnLoad`).
  bool keepAcrossLoads() const;
  /// True from the `Destroy` call on.
  bool isDestroying() const { return life_->dying; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth-first over this object and its children; hidden children only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.children())
      if (T* t = ch->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->template GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Called by `Transform::SetParent` and `SetActive`: fires the lifecycle calls of the subtree
  /// when its active-in-hierarchy state differs from `wasActive`.
  void HierarchyActiveChanged(bool wasActive);

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> c);
  void PropagateActive(bool nowActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* ch : transform_.children())
      ch->gameObject()->template CollectInChildren<T>(out, includeInactive);
  }

  Engine* engine_;
  std::string name_;
  uint64_t id_;
  Transform transform_;
  bool activeSelf_ = true;
  bool keep_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
