#include "platform/BoxCollider.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Inspect.hpp"
#include "platform/Transform.hpp"

namespace engine {

PC_INSPECT(BoxCollider, size)

bool BoxCollider::Intersect(const Ray& ray, float maxDistance, float& distance, Vec3& point,
                            Vec3& normal) const {
  // Work in the box's own frame (rotation and scale undone), where it is axis-aligned; the ray
  // parameter stays the world distance because the direction is mapped, not renormalised.
  const Transform* t = transform();
  Mat4 toLocal = t->worldToLocalMatrix();
  Vec3 o = toLocal.MultiplyPoint(ray.origin) - center;
  Vec3 d = toLocal.MultiplyVector(ray.direction);
  Vec3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  float lo[3] = {-half.x, -half.y, -half.z};
  float hi[3] = {half.x, half.y, half.z};
  float org[3] = {o.x, o.y, o.z};
  float dir[3] = {d.x, d.y, d.z};

  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dir[i]) < 1e-12f) {
      if (org[i] < lo[i] || org[i] > hi[i]) return false;
      continue;
    }
    float a = (lo[i] - org[i]) / dir[i];
    float b = (hi[i] - org[i]) / dir[i];
    float s = -1;  // entering through the low face
    if (a > b) {
      std::swap(a, b);
      s = 1;
    }
    if (a > tNear) {
      tNear = a;
      axis = i;
      sign = s;
    }
    tFar = std::min(tFar, b);
    if (tNear > tFar) return false;
  }
  // Starting inside (or the box behind the ray) is no hit.
  if (axis < 0 || tNear < 0 || tNear > maxDistance) return false;
  distance = tNear;
  point = ray.GetPoint(tNear);
  Vec3 n{};
  if (axis == 0) n.x = sign;
  if (axis == 1) n.y = sign;
  if (axis == 2) n.z = sign;
  // Normals go back with the inverse transpose, which for rotation and scale is R * S^-1.
  Vec3 s = t->lossyScale();
  Vec3 scaled{n.x / (s.x == 0 ? 1 : s.x), n.y / (s.y == 0 ? 1 : s.y), n.z / (s.z == 0 ? 1 : s.z)};
  normal = (t->rotation() * scaled).Normalized();
  return true;
}

}  // namespace engine
