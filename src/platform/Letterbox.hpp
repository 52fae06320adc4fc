// How the logical screen sits in a window or a page: it takes the drawable's shape (see
// `Screen::LogicalSizeFor`), so it fills it with no bars; a logical size of another shape is
// scaled uniformly, centred, with bars.
#pragma once

#include "platform/Math.hpp"
#include "platform/Renderer.hpp"

namespace engine {

/// One transform from window pixels (origin top-left, y down) to drawable pixels (high-DPI) to
/// logical pixels (origin bottom-left, y up), so input and drawing always agree.
class Letterbox {
 public:
  /// `window` and `drawable` sizes in pixels; sizes below 1 count as 1. The logical screen
  /// takes the drawable's shape.
  Letterbox(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  /// The same with a given logical size (logical pixels, each side at least 1).
  Letterbox(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight, Vec2 logical);

  /// Where the logical screen is drawn in the drawable, in drawable pixels, origin bottom-left.
  /// Whole pixels, so the edges are crisp; the whole drawable when the shapes agree.
  ScreenRect viewport() const { return viewport_; }
  /// Drawable pixels per logical pixel.
  float scale() const { return scale_; }
  /// The logical screen's size.
  Vec2 logical() const { return {logW_, logH_}; }

  /// A window point to logical pixels. Points in bars map outside the logical screen.
  Vec2 WindowToLogical(Vec2 window) const;
  /// A point given as fractions of the window (0..1, origin top-left, as fingers report it; may
  /// lie outside 0..1) to logical pixels.
  Vec2 NormalizedToLogical(Vec2 fraction) const;
  /// True when a logical point lies on the logical screen (not in a bar).
  bool OnScreen(Vec2 logical) const;

 private:
  float winW_, winH_, drawW_, drawH_;
  float logW_, logH_;
  float scale_;
  ScreenRect viewport_;
};

}  // namespace engine
