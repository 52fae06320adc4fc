// A camera component: lens, clip planes and the conversions between the world and the screen.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ray.hpp"

namespace engine {

class Engine;

/// Looks along its transform's forward axis (+Z) in the left-handed, Y-up scene. The picture is
/// the whole logical screen (`Screen`: 1080 x 1920 pixels or larger, origin bottom-left, y up);
/// the scale of the transform is ignored.
class Camera : public Component {
 public:
  /// The reference logical screen, in pixels; the live size is `screenSize()`.
  static constexpr float kScreenWidth = 1080.0f;
  static constexpr float kScreenHeight = 1920.0f;

  /// The main camera of the current engine: the first camera, in creation order, that is
  /// `taggedMain`, enabled and on an active object. Null when there is none. Valid within the
  /// calling frame only; keep a `Ref<Camera>` across frames.
  static Camera* main();
  /// The same for a given engine.
  static Camera* main(Engine& e);

  /// Orthographic projection instead of perspective.
  bool orthographic = false;
  /// Vertical field of view of a perspective camera, in degrees (clamped to 0.01..179 in use).
  float fieldOfView = 60.0f;
  /// Half the visible height of an orthographic camera, in world units.
  float orthographicSize = 5.0f;
  /// Distances of the clip planes in front of the camera, in world units.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Counts as a main camera (see `main()`).
  bool taggedMain = true;
  /// Aspect (width over height) whose view the camera keeps on narrower screens: when the screen
  /// is narrower than this, the lens widens its vertical field of view so that the view is as
  /// wide as `fieldOfView` gives at this aspect. 0: the field of view is used as it is.
  float fitAspect = 0;
  /// Moves the picture up the screen by this fraction of half the screen's height (0: the view's
  /// centre at the screen's centre), so a view can be centred in the part of the screen the
  /// interface leaves free.
  float lensShiftY = 0;
  /// Colour the frame is cleared to.
  Color backgroundColor{0.53f, 0.74f, 0.86f, 1};

  /// The logical screen the camera draws to now (its engine's `Screen`), in pixels.
  Vec2 screenSize() const;
  /// Width over height of the logical screen.
  float aspect() const;
  /// The vertical field of view the lens shows now, degrees: `fieldOfView` widened for
  /// `fitAspect` (see `FitFov`).
  float effectiveFieldOfView() const;
  /// `fov` (degrees) widened so that a screen of `aspect` shows as wide a view as one of
  /// `fitAspect` does at `fov`; unchanged when the screen is as wide or wider, or `fitAspect` is
  /// 0. Clamped to 0.01..179.
  static float FitFov(float fov, float fitAspect, float aspect);

  /// World point to screen: x, y in logical pixels (origin bottom-left), z the depth in front of
  /// the camera in world units (negative behind it; x and y are then mirrored, as a lens does).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// Screen point (x, y logical pixels; z the depth in front of the camera, world units) to the
  /// world point it shows.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// The ray from the near plane through a screen point (logical pixels), pointing into the
  /// scene. Orthographic rays are parallel to the camera's forward axis.
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(Vec2{screen.x, screen.y}); }

  /// World to camera space (for the renderer): the inverse of the camera's position and
  /// rotation.
  Mat4 worldToCameraMatrix() const;
  /// Camera space to clip space, depth mapped to -1..1, for the logical screen's aspect.
  Mat4 projectionMatrix() const;

  /// Hands the main camera to the renderer from now on (see `WorldDrawing`).
  void Awake() override;
};

}  // namespace engine
