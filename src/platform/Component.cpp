/*
 * Reaches the transform and engine through the owning object, and passes enable changes and
 * coroutines on to the engine.
 */
#include "platform/Component.hpp"

#include "platform/Engine.hpp"
#include "platform/SceneObject.hpp"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
  return object_->transform();
}

Engine& Component::engine() const {
  return object_->engine();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy() && !object_->isDestroying();
}

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // Before waking, or on an inactive object, only the flag changes and no enable or disable
  // callback is run from here.
  if (!awoken_ || !object_->activeInHierarchy()) return;
  if (e)
    engine().RunEnable(this);
  else
    engine().RunDisable(this);
}

void Component::StartCoroutine(Task task) {
  if (!object_ || object_->isDestroying()) return;
  // The task is tied to life(), the same key StopAllCoroutines uses to find it.
  engine().scheduler().Start(std::move(task), life());
}

void Component::StopAllCoroutines() {
  engine().scheduler().StopAll(life().get());
}

}  // namespace engine
