// A half-line in the world: where a ray cast starts and which way it goes.
#pragma once

#include "platform/Math.hpp"

namespace engine {

/// `origin` in world units; `direction` is kept unit length by whoever builds the ray (the
/// cameras and the physics queries normalise what they are given).
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};

  Ray() = default;
  Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
  /// The point `distance` world units along the ray.
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
