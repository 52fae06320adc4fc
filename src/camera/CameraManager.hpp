// A self-contained controller for an orthographic view: pinch or wheel zooms the main camera's
// orthographic size, a one-finger (or mouse) drag pans the rig that carries the component.
#pragma once

#include "common/GenericSingletonClass.hpp"
#include "platform/Math.hpp"

/// At most one per scene, reachable as `CameraManager::Instance()`. Independent of the level's
/// drag-and-zoom camera: no other component refers to it. Input is read after all frame updates.
class CameraManager : public GenericSingletonClass<CameraManager> {
 public:
  static constexpr const char* kTypeName = "CameraManager";

  // ---- fields, in declaration order ----

  /// Orthographic size change (world units) per unit of zoom input.
  float zoomStrength = 1;
  /// x = smallest, y = largest orthographic size allowed (world units); set before the first
  /// frame to half and one and a half times the main camera's starting size.
  engine::Vec2 MinMaxCameraSize;
  /// Half-extents of the pan rectangle (world units): local X stays within +-x, local Z within
  /// +-y.
  engine::Vec2 ClampedArea;
  /// One-finger panning is allowed (false while two fingers are down).
  bool shouldDrag = false;
  /// A pan started with a press and has not ended.
  bool validMove = false;
  /// Input is handled at all.
  bool takeinput = true;
  /// World point under the press, 10 world units in front of the main camera.
  engine::Vec3 touchStart;

  /// True while fewer than two fingers are down.
  bool ShouldDrag() const { return shouldDrag; }
  /// 0 fully zoomed in .. 1 fully zoomed out; 0 when there is no main camera or no range.
  float ZoomedValue() const;
  /// True when some interface element under the pointer is on the layer named "UIPIECE".
  bool IsPointerOverUIElement() const;

  void Start() override;
  void LateUpdate() override;

 private:
  void SetSizeClamped(float size);
};
