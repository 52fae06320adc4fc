/*
 * Fits a logical screen into a drawable and maps pointer positions back to it. The constructor
 * fixes the uniform scale and a centred viewport; the conversions then go from window to drawable
 * to logical pixels, flipping y on the way.
 */
#include "platform/Letterbox.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Screen.hpp"

namespace engine {

Letterbox::Letterbox(int ww, int wh, int dw, int dh)
    : Letterbox(ww, wh, dw, dh,
                Screen::LogicalSizeFor(static_cast<float>(dw), static_cast<float>(dh))) {}

Letterbox::Letterbox(int ww, int wh, int dw, int dh, Vec2 logical)
    : winW_(static_cast<float>(std::max(1, ww))),
      winH_(static_cast<float>(std::max(1, wh))),
      drawW_(static_cast<float>(std::max(1, dw))),
      drawH_(static_cast<float>(std::max(1, dh))),
      logW_(std::max(1.0f, logical.x)),
      logH_(std::max(1.0f, logical.y)) {
  // The smaller ratio lets both sides fit: a 1200 x 1920 drawable with a 1080 x 1920 logical
  // screen gives scale 1 and a viewport starting at x = 60.
  scale_ = std::min(drawW_ / logW_, drawH_ / logH_);
  float w = std::max(1.0f, std::round(logW_ * scale_)),
        h = std::max(1.0f, std::round(logH_ * scale_));
  // A logical size rounded from the drawable's shape is at most a pixel off it: no hairline bar.
  if (std::fabs(w - drawW_) <= 1) w = drawW_;
  if (std::fabs(h - drawH_) <= 1) h = drawH_;
  viewport_ = {std::floor((drawW_ - w) / 2), std::floor((drawH_ - h) / 2), w, h};
}

Vec2 Letterbox::WindowToLogical(Vec2 p) const {
  float dx = p.x * drawW_ / winW_;
  float dy = drawH_ - p.y * drawH_ / winH_;
  // Dividing by the viewport's size, not by the scale, keeps its edges on the logical edges after
  // rounding.
  return {(dx - viewport_.x) / viewport_.width * logW_,
          (dy - viewport_.y) / viewport_.height * logH_};
}

Vec2 Letterbox::NormalizedToLogical(Vec2 f) const {
  return WindowToLogical({f.x * winW_, f.y * winH_});
}

bool Letterbox::OnScreen(Vec2 p) const {
  return p.x >= 0 && p.x <= logW_ && p.y >= 0 && p.y <= logH_;
}

}  // namespace engine
