/*
 * Keeps the logical size and the safe margins, raising one shared change count only when a stored
 * value really differs.
 */
#include "platform/Screen.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"

namespace engine {

Screen& Screen::Of(Engine& e) {
  return e.Get<Screen>();
}

Vec2 Screen::LogicalSizeFor(float w, float h) {
  w = std::max(1.0f, w);
  h = std::max(1.0f, h);
  // Taller than 9:16 (or exactly it): the width stays, the height grows.
  if (w * kReferenceHeight <= h * kReferenceWidth)
    return {kReferenceWidth, std::round(kReferenceWidth * h / w)};
  // For 1536 x 2048 the width is 1920 * 1536 / 2048 = 1440.
  return {std::round(kReferenceHeight * w / h), kReferenceHeight};
}

void Screen::SetSize(Vec2 logical) {
  Vec2 s{std::max(1.0f, logical.x), std::max(1.0f, logical.y)};
  if (s.x == size_.x && s.y == size_.y) return;
  size_ = s;
  // Clamps the margins to the new size, which may raise the count a second time; margins cut here
  // do not grow back.
  SetSafeArea(safe_);
  ++changes_;
}

void Screen::SetSafeArea(SafeInsets in) {
  auto keep = [](float v, float side) { return std::clamp(v, 0.0f, side * 0.25f); };
  SafeInsets s{keep(in.left, size_.x), keep(in.right, size_.x), keep(in.top, size_.y),
               keep(in.bottom, size_.y)};
  if (s == safe_) return;
  safe_ = s;
  ++changes_;
}

}  // namespace engine
