// Keeps an interface object in its place on a screen of any shape: at the screen's middle, a
// fixed distance below its top or above its bottom (inside the safe area), or stretched over it.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {

/// What an object's place is measured from.
enum class ScreenAnchor {
  kCentre,  // the screen's middle
  kTop,     // the middle of the safe area's top edge
  kBottom,  // the middle of the safe area's bottom edge
};

/// On a screen-overlay interface object whose parent is the canvas (or sits at the origin). Sets
/// the object's position (and, when asked, its rectangle's size) when it wakes and again whenever
/// the screen's size or safe area changes, never in between: tweens and panels that move the
/// object keep working. Logical pixels.
class ScreenPlace : public Component {
 public:
  ScreenAnchor anchor = ScreenAnchor::kCentre;
  /// From the anchor point to the object's position (y up: a top-anchored object has a negative
  /// y).
  Vec2 offset{0, 0};
  /// The rectangle takes the whole screen's width or height (safe margins included: backdrops
  /// reach the edges), plus `grow`.
  bool stretchWidth = false;
  bool stretchHeight = false;
  Vec2 grow{0, 0};
  /// Instead of `anchor` and `offset`: the rectangle spans the safe area's height less these
  /// margins (x: bottom, y: top), centred between them; its width is left alone.
  bool spanHeight = false;
  Vec2 spanMargins{0, 0};
  /// Instead of all the above: the object sits at the origin and is scaled so that whatever is
  /// drawn under it for the reference 1080 x 1920 screen covers this screen the same way (a
  /// curtain that slides off the top keeps its timing on every shape).
  bool scaleFromReference = false;

  void Awake() override { Apply(); }
  void LateUpdate() override;
  /// Places the object now.
  void Apply();

 private:
  int applied_ = -1;
};

}  // namespace engine
