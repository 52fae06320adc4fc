#include "platform/Letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kW = 1080, kH = 1920;
}

Letterbox::Letterbox(int ww, int wh, int dw, int dh)
    : winW_(static_cast<float>(std::max(1, ww))),
      winH_(static_cast<float>(std::max(1, wh))),
      drawW_(static_cast<float>(std::max(1, dw))),
      drawH_(static_cast<float>(std::max(1, dh))) {
  scale_ = std::min(drawW_ / kW, drawH_ / kH);
  float w = std::max(1.0f, std::round(kW * scale_)), h = std::max(1.0f, std::round(kH * scale_));
  viewport_ = {std::floor((drawW_ - w) / 2), std::floor((drawH_ - h) / 2), w, h};
}

Vec2 Letterbox::WindowToLogical(Vec2 p) const {
  float dx = p.x * drawW_ / winW_;
  float dy = drawH_ - p.y * drawH_ / winH_;
  return {(dx - viewport_.x) / viewport_.width * kW, (dy - viewport_.y) / viewport_.height * kH};
}

Vec2 Letterbox::NormalizedToLogical(Vec2 f) const {
  return WindowToLogical({f.x * winW_, f.y * winH_});
}

bool Letterbox::OnScreen(Vec2 p) {
  return p.x >= 0 && p.x <= kW && p.y >= 0 && p.y <= kH;
}

}  // namespace engine
