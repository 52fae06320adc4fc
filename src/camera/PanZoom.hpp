// A direct controller of the main camera as a perspective camera: wheel or pinch narrows or
// widens its field of view, a drag moves it within bounds that grow as the view zooms in.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Camera;
}  // namespace engine
class SwipeControls;

/// Independent of the rest of the game: nothing refers to it, and a pan starts only while the
/// level's drag-and-zoom camera reports a drag. Works after all frame updates.
class PanZoom : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  /// Pan speed factor (per second of frame time).
  float dragspeed = 1;
  /// World point of the press (depth 0 from the camera).
  engine::Vec3 touchStart;
  /// A pan is in progress.
  bool shouldDrag = false;
  /// Smallest field of view, degrees.
  float minZoomOut = 1;
  /// Largest field of view, degrees; `cameraStartSize` from the first frame on.
  float maxZoomOut = 8;
  /// Half-extents of the pan area (world units): local X within +-x, local Z within
  /// `startYpos` +- y. Recomputed every frame; zero at the starting field of view.
  engine::Vec2 cameraClampValues;
  /// Field of view at the start, degrees.
  float cameraStartSize = 73;
  /// Local Z of this object at the start: the centre of the Z range (world units).
  float startYpos = 0;
  /// The main camera, found before the first frame; null when the scene has none.
  engine::Ref<engine::Camera> cam;
  /// The field of view is below `maxZoomOut`.
  bool isZoomed = false;
  /// The level's drag-and-zoom camera; only its `isDragging` is read. Null: no pan starts.
  engine::Ref<SwipeControls> _swipeControls;
  /// The most recently created instance; null once it is gone.
  static engine::Ref<PanZoom> i;

  /// The pan step: places the camera from the press point and the pointer, within the area.
  void Dvalidate();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void Zoom(float increment);
  void Validate();
};
