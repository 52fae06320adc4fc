/*
 * Finds where a ray first enters the sphere, working in world space with the scaled radius and the
 * transformed centre.
 */
#include "platform/SphereCollider.hpp"

#include <cmath>

#include "platform/Inspect.hpp"
#include "platform/Transform.hpp"

namespace engine {

PC_INSPECT(SphereCollider, radius)

bool SphereCollider::Intersect(const Ray& ray, float maxDistance, float& distance, Vec3& point,
                               Vec3& normal) const {
  const Transform* t = transform();
  Vec3 s = t->lossyScale();
  float r = std::fabs(radius) * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
  Vec3 c = t->TransformPoint(center);
  Vec3 oc = ray.origin - c;
  float b = Dot(oc, ray.direction);
  float cc = Dot(oc, oc) - r * r;
  // Starting inside is no hit, like the box.
  if (cc <= 0) return false;
  // The quadratic's leading term is left out, which holds only for a ray direction of unit length.
  float disc = b * b - cc;
  if (disc < 0) return false;
  // The nearer root: from 5 units away, aimed at the centre of a radius 1 sphere, b = -5, cc = 24,
  // disc = 1 and hit = 4.
  float hit = -b - std::sqrt(disc);
  if (hit < 0 || hit > maxDistance) return false;
  distance = hit;
  point = ray.GetPoint(hit);
  normal = (point - c).Normalized();
  return true;
}

}  // namespace engine
