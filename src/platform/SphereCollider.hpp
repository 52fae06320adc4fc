// A sphere-shaped 3D collider.
#pragma once

#include "platform/Collider.hpp"

namespace engine {

/// A sphere at `center` (local space). The radius grows with the largest absolute axis of the
/// object's scale, so a sphere stays a sphere under uneven scale.
class SphereCollider : public Collider {
 public:
  /// Radius in local units.
  float radius = 0.5f;

  bool Intersect(const Ray& ray, float maxDistance, float& distance, Vec3& point,
                 Vec3& normal) const override;
};

}  // namespace engine
