// The base of the 2D colliders (in the world's x-y plane) that 2D ray casts hit.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {

/// Lives in the x-y plane: the object's world x and y, its turn about Z and its x, y scale place
/// the shape; z is ignored. Queryable while enabled on an active object, on its object's layer.
class Collider2D : public Component {
 public:
  /// Shape centre in local x, y (local units).
  Vec2 offset{0, 0};

  /// True while 2D ray casts can hit it.
  bool IsQueryable() const;

  /// Intersects the ray from `origin` along unit `direction` (world x-y). On a hit within
  /// `maxDistance` fills `distance`, `point` and the outward unit `normal`. A ray starting inside
  /// the shape hits at once: distance 0, the origin, and the normal opposite the direction.
  virtual bool Intersect(Vec2 origin, Vec2 direction, float maxDistance, float& distance,
                         Vec2& point, Vec2& normal) const = 0;

 protected:
  /// The object's world position in x-y, its turn about Z (radians) and x, y scale.
  void Placement(Vec2& position, float& angle, Vec2& scale) const;
};

}  // namespace engine
