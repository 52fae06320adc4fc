// Stacks the children of an interface object from top to bottom (the hint list).
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {

class UiRect;

/// Where the stack sits inside the group's rectangle when it does not fill it.
enum class ChildAlignment {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight,
};

/// Inner margins of a layout group, in logical pixels.
struct LayoutPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

/// Places every active child that has a `UiRect`, in sibling order, one under the other, using
/// each child's size times its local scale, so that a child shrinking to scale 0 closes the gap
/// smoothly. Children keep their own z and, unless `childControlWidth`, their own width. The
/// group lays its children out again every frame after the frame updates and tweens (LateUpdate),
/// and when it is enabled; call `LayoutNow` to place them at once. It owns the positions of its
/// direct children: moving one by hand lasts until the next layout.
class VerticalLayoutGroup : public Component {
 public:
  /// Gap between two children, logical pixels.
  float spacing = 0;
  LayoutPadding padding;
  ChildAlignment childAlignment = ChildAlignment::kUpperLeft;
  /// Stretch each child's width to the group's inner width.
  bool childControlWidth = false;
  /// Resize the group's own height to fit its children (a scroll view's content), growing
  /// downwards from its top edge.
  bool fitHeightToContent = false;

  /// Places the children now, in the group's local space.
  void LayoutNow();
  /// The same as `LayoutNow` (the name the hint list uses).
  void SetLayoutVertical() { LayoutNow(); }
  /// Height of the stacked children with spacing and vertical padding, logical pixels (before the
  /// group's own scale).
  float ContentHeight() const;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  // The children laid out, kept between frames so that a layout allocates nothing.
  mutable std::vector<UiRect*> kids_;
};

}  // namespace engine
