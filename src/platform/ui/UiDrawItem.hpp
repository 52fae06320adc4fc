// One element of the interface's draw list, with what the renderer needs beside the element.
#pragma once

#include "platform/ui/Rect.hpp"

namespace engine {

class Canvas;
class Graphic;

/// Built by `Canvas::DrawOrder`; valid only until objects change (use it within one frame).
struct UiDrawItem {
  Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;
  /// Product of the group alphas above (not including `graphic->color.a`).
  float groupAlpha = 1;
  /// Whether `clip` applies (the element is inside a scroll view).
  bool clipped = false;
  /// Only the part of the element inside this screen rectangle (logical pixels) is drawn or hit.
  Rect clip;
  /// False under a group that blocks no raycasts (alpha 0 or `blocksRaycasts` false).
  bool blocksRaycasts = true;
};

}  // namespace engine
