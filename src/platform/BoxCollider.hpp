// A box-shaped 3D collider.
#pragma once

#include "platform/Collider.hpp"

namespace engine {

/// An oriented box: `center` and `size` (full extents) in the object's local space, so it turns
/// and scales with the object.
class BoxCollider : public Collider {
 public:
  /// Full extents along the local axes, in local units.
  Vec3 size{1, 1, 1};

  bool Intersect(const Ray& ray, float maxDistance, float& distance, Vec3& point,
                 Vec3& normal) const override;
};

}  // namespace engine
