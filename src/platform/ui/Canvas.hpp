// The root of an interface tree: where it is drawn and in which order.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/ui/UiDrawItem.hpp"

namespace engine {

class Engine;
class SceneObject;

enum class CanvasMode {
  kScreenOverlay,  // drawn over the 3D scene; world positions are logical screen pixels
  kWorldSpace,     // placed in the 3D scene (a sign above a figure); world units
};

/// Interface elements are drawn and hit only under a canvas. Within one canvas the draw order is
/// depth-first: a parent before its children, later siblings on top of earlier ones. Between
/// canvases, the lower `sortOrder` draws first; equal orders keep creation order. A canvas under
/// another canvas is part of its parent's order unless `overrideSorting` is set.
class Canvas : public Component {
 public:
  /// Width and height of the logical screen, in pixels.
  static constexpr float kScreenWidth = 1080;
  static constexpr float kScreenHeight = 1920;

  CanvasMode renderMode = CanvasMode::kScreenOverlay;
  /// Between canvases: higher draws on top and is hit first.
  int sortOrder = 0;
  /// A nested canvas with this set sorts by its own `sortOrder` among the root canvases.
  bool overrideSorting = false;
  /// A world-space canvas with this set turns to face the camera, as a sign held up to the
  /// player, whichever way its object is turned; its texts stay readable from any side.
  bool faceCamera = false;

  /// Ensures the event system and the interface's drawing exist, so that a scene with a canvas
  /// receives pointer events and is drawn.
  void Awake() override;

  /// Every visible element of every enabled canvas of `e`, bottom first (the order the renderer
  /// draws them). Hidden objects and disabled graphics are left out; alpha-0 groups are kept
  /// (their alpha reads 0). With `includeWorldSpace` false, world-space canvases are left out.
  /// The pointers are valid until the scene changes; do not keep them across frames.
  static std::vector<UiDrawItem> DrawOrder(Engine& e, bool includeWorldSpace = true);
  /// The same into `out` (cleared first), so that a caller keeping `out` allocates nothing once
  /// it has grown.
  static void DrawOrder(Engine& e, bool includeWorldSpace, std::vector<UiDrawItem>& out);

  /// The canvas that `obj` is drawn under (itself or its nearest ancestor's), or null.
  static Canvas* FindFor(const SceneObject* obj);
};

}  // namespace engine
