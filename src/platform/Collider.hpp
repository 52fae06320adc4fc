// The base of the 3D colliders that physics ray casts hit.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ray.hpp"

namespace engine {

/// A collider takes part in ray casts while it is enabled (`SetEnabled`) on an active object, on
/// the layer of its object. Its shape is given in the object's local space and follows the
/// object's position, rotation and scale.
class Collider : public Component {
 public:
  /// Shape centre in local space (local units).
  Vec3 center{0, 0, 0};

  /// True while ray casts can hit it: enabled, on an active object that is not being destroyed.
  bool IsQueryable() const;

  /// Intersects the world-space `ray` (unit direction) with this shape. On a hit within
  /// `maxDistance` world units, fills `distance` (world units along the ray), `point` and the
  /// outward unit `normal` (world space) and returns true. A ray starting inside the shape does
  /// not hit it.
  virtual bool Intersect(const Ray& ray, float maxDistance, float& distance, Vec3& point,
                         Vec3& normal) const = 0;
};

}  // namespace engine
