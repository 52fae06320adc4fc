// The rectangle of an interface object: its size and the pivot its position refers to.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/ui/Rect.hpp"

namespace engine {

/// Every interface object that is drawn, hit or laid out carries one. The object's world position
/// (its transform position) is the pivot's place on the screen, in logical pixels; the rectangle
/// extends `size` scaled by the object's world scale around it. Rotation is not applied to
/// rectangles.
class UiRect : public Component {
 public:
  /// Defined with the type's field list, so that every program using a UiRect keeps it.
  ~UiRect() override;
  /// Width and height in logical pixels, before scaling.
  Vec2 size{100, 100};
  /// Where the position sits inside the rectangle: (0, 0) bottom-left, (0.5, 0.5) centre,
  /// (1, 1) top-right.
  Vec2 pivot{0.5f, 0.5f};

  /// The rectangle on the screen now: position, pivot, size and world scale (x, y).
  Rect ScreenRect() const;
  /// The rectangle in the object's parent's space (local position, local scale).
  Rect LocalRect() const;
  /// True when the screen point (logical pixels) falls inside `ScreenRect()`.
  bool Contains(Vec2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
  /// Size times world scale, in logical pixels.
  Vec2 ScaledSize() const;
};

}  // namespace engine
