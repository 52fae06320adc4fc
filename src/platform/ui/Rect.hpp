// An axis-aligned rectangle on the logical screen, in pixels.
#pragma once

#include "platform/Math.hpp"

namespace engine {

/// `x`, `y` is the bottom-left corner; `width` and `height` are never negative for rectangles the
/// interface computes. Logical pixels, origin bottom-left, y up.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges included on the bottom-left, excluded on the top-right, so that two rectangles side by
  /// side never both contain a point.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax();
  }
  /// The overlap of two rectangles; empty (zero size) when they do not meet.
  Rect Intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
