/*
 * Derives an object's rectangle from its transform, size and pivot, in screen or parent space.
 * Scale signs are dropped, so mirroring an object does not make its size negative.
 */
#include "platform/ui/UiRect.hpp"

#include <cmath>

#include "platform/Inspect.hpp"
#include "platform/Transform.hpp"

namespace engine {

UiRect::~UiRect() = default;

PC_INSPECT(UiRect, size, pivot)

Vec2 UiRect::ScaledSize() const {
  Vec3 s = transform()->lossyScale();
  return {size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
}

Rect UiRect::ScreenRect() const {
  Vec3 p = transform()->position();
  Vec2 sz = ScaledSize();
  // Size 100, scale 2 and pivot 0.5 put the left edge 100 below p.x.
  return {p.x - pivot.x * sz.x, p.y - pivot.y * sz.y, sz.x, sz.y};
}

Rect UiRect::LocalRect() const {
  Vec3 p = transform()->localPosition();
  Vec3 s = transform()->localScale();
  float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

}  // namespace engine
