/*
 * Decides whether a 2D collider can be hit, and flattens its object's 3D transform into the
 * position, turn and scale that the shapes build on.
 */
#include "platform/Collider2D.hpp"

#include <cmath>

#include "platform/Inspect.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"

namespace engine {

PC_INSPECT(Collider2D, offset)
PC_INSPECT_COMPUTED(Collider2D, "enabled", [](const Collider2D& c) { return c.enabled(); })

bool Collider2D::IsQueryable() const {
  return isActiveAndEnabled() && !gameObject()->isDestroying();
}

void Collider2D::Placement(Vec2& position, float& angle, Vec2& scale) const {
  const Transform* t = transform();
  Vec3 p = t->position();
  position = {p.x, p.y};
  Vec3 right = t->rotation() * Vec3::Right();
  // The turn is where the rotated x axis points within the plane: (0, 1) gives pi / 2.
  angle = std::atan2(right.y, right.x);
  Vec3 s = t->lossyScale();
  scale = {s.x, s.y};
}

}  // namespace engine
