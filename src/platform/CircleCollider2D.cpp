/*
 * Solves the quadratic for where a ray first meets a circle placed by the object's transform, with
 * a start inside or on the edge counting as an immediate hit.
 */
#include "platform/CircleCollider2D.hpp"

#include "platform/Inspect.hpp"

#include <cmath>

namespace engine {

PC_INSPECT(CircleCollider2D, radius)

bool CircleCollider2D::Intersect(Vec2 origin, Vec2 direction, float maxDistance, float& distance,
                                 Vec2& point, Vec2& normal) const {
  Vec2 pos, scale;
  float angle;
  Placement(pos, angle, scale);
  float c = std::cos(angle), s = std::sin(angle);
  Vec2 off{offset.x * scale.x, offset.y * scale.y};
  Vec2 centre = pos + Vec2{c * off.x - s * off.y, s * off.x + c * off.y};
  float r = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
  Vec2 oc = origin - centre;
  float cc = oc.SqrLength() - r * r;
  if (cc <= 0) {
    distance = 0;
    point = origin;
    normal = -direction;
    return true;
  }
  // The direction has unit length, so the leading factor is 1 and drops out. From (-2, 0) along
  // (1, 0) to radius 0.5 at the origin: cc = 3.75, b = -2, disc = 0.25, t = 1.5.
  float b = oc.x * direction.x + oc.y * direction.y;
  float disc = b * b - cc;
  if (disc < 0) return false;
  float t = -b - std::sqrt(disc);
  if (t < 0 || t > maxDistance) return false;
  distance = t;
  point = origin + direction * t;
  Vec2 n = point - centre;
  float len = n.Length();
  normal = len > 0 ? n / len : Vec2{};
  return true;
}

}  // namespace engine
