// Hands the interface to the renderer: every visible image and label, in draw order.
#pragma once

namespace engine {

class Engine;

/// Installed once per engine, the first time a canvas wakes. From then on every drawn frame lists
/// the screen-overlay canvases' images and labels in `DrawList::ui` (bottom first, group opacity
/// multiplied into the colour, clipped to their scroll views), and the images of world-space
/// canvases as flat sprites in the scene. Labels of world-space canvases are not drawn.
class UiDrawing {
 public:
  /// The engine's instance; creating it adds the renderer's collect step.
  static UiDrawing& Of(Engine& e);
};

}  // namespace engine
