// Ray casts against the colliders of the scene, in 3D and in the x-y plane.
#pragma once

#include <limits>
#include <vector>

#include "platform/Math.hpp"
#include "platform/Ray.hpp"

namespace engine {

class Collider;
class Collider2D;
class Engine;
class Transform;

/// One 3D hit. Valid within the call that received it (copy out what you keep).
struct RaycastHit {
  Collider* collider = nullptr;
  /// World point, world units along the ray, and the surface's outward unit normal.
  Vec3 point;
  float distance = 0;
  Vec3 normal;
  /// The hit collider's transform; null when nothing was hit.
  Transform* transform() const;
  explicit operator bool() const { return collider != nullptr; }
};

/// One 2D hit; tests false when nothing was hit. Valid within the calling frame.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  float distance = 0;
  Vec2 normal;
  Transform* transform() const;
  explicit operator bool() const { return collider != nullptr; }
};

/// Brute force over the engine's colliders (levels have tens of them); no allocation per cast.
/// Only queryable colliders (see `Collider::IsQueryable`) on layers in the mask are hit.
class Physics {
 public:
  /// No length limit.
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  /// Every layer.
  static constexpr int kAllLayers = -1;

  /// The engine's physics queries, created on first use.
  static Physics& Of(Engine& e);
  explicit Physics(Engine& e);

  /// The nearest hit along `ray` within `maxDistance` world units on the layers of `layerMask`.
  /// False (and `hit` cleared) when nothing is hit or the direction is zero.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
               int layerMask = kAllLayers) const;
  /// Every hit along the ray, nearest first, into `hits` (cleared first; its storage is reused).
  /// Returns how many.
  int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = kInfinity,
                 int layerMask = kAllLayers) const;
  /// The nearest 2D hit from `origin` along `direction` (world x-y, normalised here) within
  /// `distance` world units; tests false when nothing is hit. A zero direction (a camera looking
  /// straight along Z) hits only a shape that contains `origin`, at distance 0.
  RaycastHit2D Raycast2D(Vec2 origin, Vec2 direction, float distance = kInfinity,
                         int layerMask = kAllLayers) const;

 private:
  Engine* engine_;
};

}  // namespace engine
