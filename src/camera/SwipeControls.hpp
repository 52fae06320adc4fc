// The camera control of a level scene: one-finger (or mouse) drags slide the player's camera
// target over the ground, pinches (or the wheel) zoom its lens.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Camera;
class SceneObject;
class Transform;
class VirtualCamera;
}  // namespace engine
class SharedEvent;

/// One per level scene, held by the level controller as both `controls` and `SwipeControls`.
/// The player's camera `DragCam` follows `FollowTarget`; this component moves that target in
/// world X and Z and changes `DragCam`'s field of view. Input is read every frame from the
/// engine's input service; all of it is ignored unless the current level allows both dragging
/// and zooming (`candraglevel`, `canzoomlevel`). The key R reloads the level scene in any level.
///
/// Authored fields are set by the level scene's camera rig (`LevelCameraRig`) before the
/// component wakes. Other components steer the camera only through `itemSelected`, `minClamp`,
/// `maxClamp`, `isDragLocked`, `isZoomLocked`, `isDragging`, `MoveTargetTo` and
/// `LevelComlpleteZoomOut`.
class SwipeControls : public engine::Component {
 public:
  // ---- fields, in declaration order ----

  /// The point the player's camera follows (world units). Only its X and Z ever change.
  engine::Ref<engine::Transform> FollowTarget;
  /// Bit mask of the layers searched by `GetClickableObject` (bit n = layer n).
  int TouchLayer = 0;
  /// Drag sensitivity, world units per logical pixel; copied from the catalogue's
  /// `DragSensitivity` before the first frame.
  float LerpValue = 0;
  /// Degrees of field of view per logical pixel of pinch; also the factor of the pull towards
  /// the camera centre while zooming out (per second).
  float zoomSpeed = 0.1f;
  /// Field-of-view bounds in degrees (smallest = closest view); the level's `MinFov` and
  /// `MaxFov`, copied before the first frame.
  float MinZoom = 0;
  float MaxZoom = 0;
  /// The card the player is holding (set on its pointer down, cleared on its pointer up), or
  /// null. While set, fingers neither drag nor pinch the camera.
  engine::Ref<engine::SceneObject> itemSelected;
  /// The engine's main camera, found on creation; null when the scene has none.
  engine::Ref<engine::Camera> mainCam;
  /// The player's camera; its lens field of view is the zoom.
  engine::Ref<engine::VirtualCamera> DragCam;
  /// A second camera whose field of view follows `DragCam`'s on every zoom step.
  engine::Ref<engine::VirtualCamera> HintCam;
  /// Switched on on creation and when the level is won.
  engine::Ref<engine::VirtualCamera> MainCam;
  /// Switched off on creation and when the level is won.
  engine::Ref<engine::VirtualCamera> ZoomViewCam;
  /// Pointer position (logical pixels, z 0) at the previous drag step.
  engine::Vec3 dragOrigin;
  /// A camera drag is in progress (the compass also sets it).
  bool isDragging = false;
  /// The previous touch frame was a pinch step.
  bool isZoom = false;
  /// A new camera drag may start.
  bool CanDrag = false;
  /// The pointer is over an interface area where a press must not start a drag.
  bool isOverUI = false;
  /// No new drag starts while set; a drag already running goes on.
  bool isDragLocked = false;
  /// Neither pinch nor wheel zooms while set.
  bool isZoomLocked = false;
  /// Bounds of the target: x bounds world X, y bounds world Z (world units). Written by the
  /// level controller on its creation.
  engine::Vec2 minClamp;
  engine::Vec2 maxClamp;
  /// Where the target stands to show each seat in the middle of the view (x: world X, y: world
  /// Z; `LevelFraming::PanBounds`), written with the bounds. Drags, glides and zoom steps keep
  /// the target within reach of one of them, a reach that shrinks as the view zooms in
  /// (`LevelFraming::ClampPan`), so that a seat is always in sight. Empty: the bounds alone.
  std::vector<engine::Vec2> seatCentres;
  /// The level's camera centre (`CameraCenter`), copied before the first frame (world units).
  engine::Vec3 FollowTargetStartPos;
  /// Raised on every drag step that moves the target. Shared events outlive every scene; null
  /// raises nothing.
  SharedEvent* MoveEvent = nullptr;
  /// Raised on every zoom step with non-zero input, also when the bounds keep the view still.
  SharedEvent* ZoomEvent = nullptr;

  // ---- operations ----

  /// Glides the target to `Pos` (world units; Y is kept, X and Z clamped to the pan bounds) over
  /// 0.85 s with the Flash ease. No drag can start while the glide runs; one can once it ends.
  void MoveTargetTo(engine::Vec3 Pos);
  /// The level is won: no new drag, the whole-level view `MainCam` on, `ZoomViewCam` off.
  void LevelComlpleteZoomOut();
  /// Zooms `DragCam` fully out and brings the target back over the camera centre (keeping its
  /// height), both over 1 s.
  void ZoomOutManual();
  /// The pointer entered an interface area over which a press must not start a drag.
  void isOver();
  /// The pointer left that area.
  void OutOver();
  /// Asks the engine's `SceneChange` for the active scene again (the key R does this).
  void ReloadScene();
  /// The object under the main camera's 2D ray on `TouchLayer` whose card can be selected,
  /// marking that card selected; null when there is none. Valid for this frame only.
  engine::SceneObject* GetClickableObject();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ZoomStep(float delta, float speed);
  void DragStep();
  void ReleaseCheck();
  bool LevelAllowsCamera() const;
  bool LevelIsOver() const;
  /// `p` (world) with X and Z kept to the pan bounds and within reach of a seat at the lens
  /// `DragCam` has now.
  engine::Vec3 Kept(engine::Vec3 p) const;

  // True while the running drag has an origin taken by this control (a press, or the first drag
  // step after someone else marked a drag as in progress).
  bool dragFromHere_ = false;
};
