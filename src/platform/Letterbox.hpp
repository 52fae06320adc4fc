// How the logical 1080 x 1920 screen sits in a window: scaled uniformly, centred, with bars.
#pragma once

#include "platform/Math.hpp"
#include "platform/Renderer.hpp"

namespace engine {

/// One transform from window pixels (origin top-left, y down) to drawable pixels (high-DPI) to
/// logical pixels (origin bottom-left, y up), so input and drawing always agree.
class Letterbox {
 public:
  /// `window` and `drawable` sizes in pixels; sizes below 1 count as 1.
  Letterbox(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

  /// Where the logical screen is drawn in the drawable, in drawable pixels, origin bottom-left.
  /// Whole pixels, so the edges are crisp.
  ScreenRect viewport() const { return viewport_; }
  /// Drawable pixels per logical pixel.
  float scale() const { return scale_; }

  /// A window point to logical pixels. Points in the bars map outside 0..1080 x 0..1920.
  Vec2 WindowToLogical(Vec2 window) const;
  /// A point given as fractions of the window (0..1, origin top-left, as fingers report it; may
  /// lie outside 0..1) to logical pixels.
  Vec2 NormalizedToLogical(Vec2 fraction) const;
  /// True when a logical point lies on the logical screen (not in a bar).
  static bool OnScreen(Vec2 logical);

 private:
  float winW_, winH_, drawW_, drawH_;
  float scale_;
  ScreenRect viewport_;
};

}  // namespace engine
