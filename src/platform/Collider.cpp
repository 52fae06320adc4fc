#include "platform/Collider.hpp"

#include "platform/SceneObject.hpp"

namespace engine {

bool Collider::IsQueryable() const {
  return isActiveAndEnabled() && !gameObject()->isDestroying();
}

}  // namespace engine
