// A circle-shaped 2D collider.
#pragma once

#include "platform/Collider2D.hpp"

namespace engine {

/// A circle at `offset`; its radius grows with the larger absolute x, y scale of the object.
class CircleCollider2D : public Collider2D {
 public:
  /// Radius in local units.
  float radius = 0.5f;

  bool Intersect(Vec2 origin, Vec2 direction, float maxDistance, float& distance, Vec2& point,
                 Vec2& normal) const override;
};

}  // namespace engine
