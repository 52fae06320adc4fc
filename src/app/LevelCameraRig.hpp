// The camera rig of a level scene: the main camera with its brain, the follow target, the
// virtual cameras and the drag-and-zoom control that moves them.
#pragma once

#include "layout/LevelFraming.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace engine {
class Camera;
class Engine;
class SceneObject;
class Transform;
class VirtualCamera;
}  // namespace engine
class SharedEvent;
class SwipeControls;

/// What the level scene wires into its level controller and listeners. Several roles share one
/// camera on purpose (see `Build`): the player's view is at once `DragCam`, `ZoomViewCam` and the
/// level controller's `V_MainCam`.
struct LevelCameraRigParts {
  /// The control: the level controller's `controls` and `SwipeControls`.
  engine::Ref<SwipeControls> controls;
  /// The engine's main camera; the brain on it shows the live virtual camera.
  engine::Ref<engine::Camera> mainCamera;
  /// The point the player's camera follows (starts at the level centre).
  engine::Ref<engine::Transform> FollowTarget;
  /// The player's camera: follows and looks at `FollowTarget` from above and in front.
  engine::Ref<engine::VirtualCamera> DragCam;
  /// The whole-level view shown once the level is won (the control's `MainCam`).
  engine::Ref<engine::VirtualCamera> OverviewCam;
  /// The lens-hint camera (the control's `HintCam` and the controller's `V_LensHintCamera`).
  engine::Ref<engine::VirtualCamera> LensHintCam;
  /// The fall-focus camera (the controller's `v_fallFocusCam`), off until a fall is focused.
  engine::Ref<engine::VirtualCamera> v_fallFocusCam;

  // The level controller's fields, for wiring by name.
  engine::Ref<engine::VirtualCamera> V_MainCam() const { return DragCam; }
  engine::Ref<engine::VirtualCamera> V_LensHintCamera() const { return LensHintCam; }
};

/// Builds the camera rig of a level scene. Call it from the level scene's builder, inside the
/// scene build (the control wakes with the rest of the scene).
///
/// Priorities (the brain shows the highest enabled camera and blends between them):
///   v_fallFocusCam 40 > DragCam 30 > OverviewCam 20 > LensHintCam 10.
/// During play DragCam is on and beats the overview, which stays on underneath it. A win
/// switches DragCam off (it is the control's `ZoomViewCam`), so the brain eases out to the
/// overview. A focused fall switches DragCam off and the fall camera on, which beats everything.
class LevelCameraRig {
 public:
  struct Options {
    /// World position of the level's root (the level controller's `LevelSpawnPos`). The follow
    /// target starts here and the overview frames the level around it.
    engine::Vec3 levelCentre;
    /// The catalogue's camera `zoomSpeed` (degrees per logical pixel of pinch).
    float zoomSpeed = 0.1f;
    /// Layer mask of `GetClickableObject` (bit n = layer n).
    int touchLayer = 0;
    /// The shared events raised by the control; null raises nothing.
    SharedEvent* moveEvent = nullptr;
    SharedEvent* zoomEvent = nullptr;
    /// Seconds of the brain's blend between cameras.
    float blendSeconds = 1.0f;
  };

  /// Creates the rig's objects at the scene root and returns handles to them: "Main Camera"
  /// (the scene's main camera, with the brain), "FollowTarget", "DragCam", "OverviewCam",
  /// "LensHintCam" (off), "FallFocusCam" (off) and "SwipeControls". The handles are valid until
  /// the scene ends. The player's camera is switched off when the control wakes (it is the
  /// control's `ZoomViewCam`); the level controller switches it on as `V_MainCam` before the first
  /// frame.
  static LevelCameraRigParts Build(engine::Engine& e, const Options& options);

  /// Makes `area` (an interface object; its raycast-target children count too) a place where a
  /// press starts no camera drag: the pointer coming over it calls the control's `isOver`, leaving
  /// it calls `OutOver`. Use it for the tray, the hint list and the buttons, so that a finger
  /// that slides off a button does not pan the view. Null arguments are ignored.
  static void KeepDragsOff(engine::SceneObject* area, const engine::Ref<SwipeControls>& controls);

  /// Where the player's camera sits relative to its target and where it looks (world units):
  /// `LevelFraming`'s, so the game and the level tool frame a level alike. The main camera's
  /// lens shift (`DisplayLayout`) puts the target in the middle of the part of the screen the
  /// display leaves free.
  static constexpr engine::Vec3 kDragOffset = LevelFraming::kDragOffset;
  static constexpr engine::Vec3 kDragAim = LevelFraming::kDragAim;
  /// The overview's place relative to the level centre; it looks at the centre and shows the
  /// whole level (x in [-6, 6], z in [-5, 5]) at `kOverviewFov` degrees.
  static constexpr engine::Vec3 kOverviewOffset{0, 21, -13};
  static constexpr float kOverviewFov = 60;
  /// The fall camera's place relative to the falling figure, and its lens (degrees).
  static constexpr engine::Vec3 kFallOffset{0, 6, -5};
  static constexpr float kFallFov = 40;
  /// Priorities (see the class comment).
  static constexpr int kFallPriority = 40;
  static constexpr int kDragPriority = 30;
  static constexpr int kOverviewPriority = 20;
  static constexpr int kLensHintPriority = 10;
};
