// A rectangle-shaped 2D collider.
#pragma once

#include "platform/Collider2D.hpp"

namespace engine {

/// A rectangle of `size` (full extents, local units) at `offset`, turned and scaled with the
/// object in the x-y plane.
class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

  bool Intersect(Vec2 origin, Vec2 direction, float maxDistance, float& distance, Vec2& point,
                 Vec2& normal) const override;
};

}  // namespace engine
