/*
 * Turns changes of an object's effective active state into lifecycle calls. SetActive and
 * HierarchyActiveChanged compare that state before and after a change, and PropagateActive then
 * walks the subtree, an object's own components before its children.
 */
#include "platform/SceneObject.hpp"

#include "platform/Engine.hpp"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name, uint64_t id)
    : engine_(&engine), name_(std::move(name)), id_(id), transform_(this) {}

SceneObject::~SceneObject() {
  // The life flags drop before any member is destroyed, so a component's destructor that checks a
  // sibling's life already finds it dead.
  life_->alive = false;
  for (auto& c : components_)
    c->life()->alive = false;
}

bool SceneObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

bool SceneObject::keepAcrossLoads() const {
  const Transform* t = &transform_;
  while (t->parent())
    t = t->parent();
  return t->gameObject()->keep_;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Must be read before the flag flips. Under a hidden parent both readings are false, so nothing
  // fires.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  HierarchyActiveChanged(was);
}

void SceneObject::HierarchyActiveChanged(bool wasActive) {
  bool now = activeInHierarchy();
  if (now != wasActive) PropagateActive(now);
}

void SceneObject::PropagateActive(bool nowActive) {
  if (isDestroying()) return;
  // Work on a copy: a lifecycle call may add components or children.
  std::vector<Component*> comps;
  comps.reserve(components_.size());
  for (auto& c : components_)
    comps.push_back(c.get());
  for (Component* c : comps) {
    if (nowActive) {
      if (!c->awoken_) {
        if (engine_->buildDepth_ > 0) continue;  // the build's end wakes it
        engine_->RunAwake(c);
      }
      if (c->enabled_) engine_->RunEnable(c);
    } else {
      engine_->RunDisable(c);
    }
  }
  std::vector<Transform*> kids = transform_.children();
  for (Transform* k : kids) {
    SceneObject* o = k->gameObject();
    // A child hidden by its own flag was inactive before and stays so; its whole subtree is
    // skipped.
    if (o->activeSelf_) o->PropagateActive(nowActive);
  }
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  engine_->Register(raw);
}

}  // namespace engine
