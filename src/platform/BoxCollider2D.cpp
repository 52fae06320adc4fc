/*
 * Tests a ray against a turned, scaled rectangle by carrying the ray into the rectangle's own
 * frame and clipping it against the x and y extents in turn. The direction is scaled there but not
 * renormalised, so the ray parameter remains the world distance.
 */
#include "platform/BoxCollider2D.hpp"

#include "platform/Inspect.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

PC_INSPECT(BoxCollider2D, size)

bool BoxCollider2D::Intersect(Vec2 origin, Vec2 direction, float maxDistance, float& distance,
                              Vec2& point, Vec2& normal) const {
  Vec2 pos, scale;
  float angle;
  Placement(pos, angle, scale);
  float c = std::cos(angle), s = std::sin(angle);
  // Into the rectangle's frame: unturned, unscaled, centred.
  auto toLocal = [&](Vec2 v) { return Vec2{c * v.x + s * v.y, -s * v.x + c * v.y}; };
  Vec2 o = toLocal(origin - pos);
  Vec2 d = toLocal(direction);
  float sx = scale.x == 0 ? 1e-6f : scale.x, sy = scale.y == 0 ? 1e-6f : scale.y;
  o = {o.x / sx - offset.x, o.y / sy - offset.y};
  d = {d.x / sx, d.y / sy};
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;

  if (std::fabs(o.x) <= hx && std::fabs(o.y) <= hy) {
    distance = 0;
    point = origin;
    normal = -direction;
    return true;
  }
  float org[2] = {o.x, o.y}, dir[2] = {d.x, d.y}, half[2] = {hx, hy};
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 2; ++i) {
    // Parallel to this pair of sides: the ray misses unless it already runs between them, and the
    // axis gives no entry point.
    if (std::fabs(dir[i]) < 1e-12f) {
      if (std::fabs(org[i]) > half[i]) return false;
      continue;
    }
    float a = (-half[i] - org[i]) / dir[i];
    float b = (half[i] - org[i]) / dir[i];
    float sg = -1;
    if (a > b) {
      std::swap(a, b);
      sg = 1;
    }
    // The latest entry over both axes is the hit. Unturned at scale 1 with half size 0.5, a ray
    // from (-2, 0) along (1, 0) gets a = 1.5 and b = 2.5, so it hits at 1.5 with normal (-1, 0).
    if (a > tNear) {
      tNear = a;
      axis = i;
      sign = sg;
    }
    tFar = std::min(tFar, b);
    if (tNear > tFar) return false;
  }
  if (axis < 0 || tNear < 0 || tNear > maxDistance) return false;
  distance = tNear;
  point = origin + direction * tNear;
  // A normal takes the inverse scale before being turned back to the world, or it would tilt on a
  // stretched rectangle.
  Vec2 n = axis == 0 ? Vec2{sign / sx, 0} : Vec2{0, sign / sy};
  Vec2 w{c * n.x - s * n.y, s * n.x + c * n.y};
  float len = w.Length();
  normal = len > 0 ? w / len : Vec2{};
  return true;
}

}  // namespace engine
