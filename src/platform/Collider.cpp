/*
 * Decides whether a 3D collider can be hit at the moment, and lists its centre and enabled state
 * for inspection.
 */
#include "platform/Collider.hpp"

#include "platform/Inspect.hpp"
#include "platform/SceneObject.hpp"

namespace engine {

PC_INSPECT(Collider, center)
PC_INSPECT_COMPUTED(Collider, "enabled", [](const Collider& c) { return c.enabled(); })

bool Collider::IsQueryable() const {
  return isActiveAndEnabled() && !gameObject()->isDestroying();
}

}  // namespace engine
