/*
 * Builds a level's camera set: the main camera with its blending brain, four virtual cameras, the
 * points they follow, and the swipe control that works on them. The drag and lens-hint cameras
 * hang on a movable follow target shared with the control, while the overview camera has a fixed
 * point of its own. Build returns the parts for the caller to use, and KeepDragsOff later links
 * interface areas to the control.
 */
#include "app/LevelCameraRig.hpp"

#include "camera/SwipeControls.hpp"
#include "platform/Camera.hpp"
#include "platform/CameraBrain.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"
#include "platform/VirtualCamera.hpp"
#include "platform/ui/EventTrigger.hpp"

using engine::Vec3;
using engine::VirtualCamera;

namespace {

VirtualCamera* MakeVirtualCamera(engine::Engine& e, const char* name, int priority, float fov) {
  engine::SceneObject* obj = e.CreateObject(name);
  auto* cam = obj->AddComponent<VirtualCamera>();
  cam->priority = priority;
  cam->fieldOfView = fov;
  return cam;
}

}  // namespace

LevelCameraRigParts LevelCameraRig::Build(engine::Engine& e, const Options& options) {
  // Fields are authored before anything wakes, as a scene build does.
  e.BeginBuild();
  LevelCameraRigParts parts;

  engine::SceneObject* mainObj = e.CreateObject("Main Camera");
  auto* camera = mainObj->AddComponent<engine::Camera>();
  auto* brain = mainObj->AddComponent<engine::CameraBrain>();
  brain->defaultBlend = options.blendSeconds;
  parts.mainCamera = camera;

  engine::SceneObject* target = e.CreateObject("FollowTarget");
  target->transform()->SetPosition(options.levelCentre);
  parts.FollowTarget = target->transform();
  // As a child of the follow target the aim point travels with it. Camera offset and aim offset
  // both stay constant, so panning moves the view without turning it.
  engine::SceneObject* aim = e.CreateObject("DragCamAim", target->transform());
  aim->transform()->SetLocalPosition(kDragAim);

  // A separate object at the same starting place, so moving FollowTarget does not shift the
  // overview.
  engine::SceneObject* centre = e.CreateObject("LevelCentre");
  centre->transform()->SetPosition(options.levelCentre);

  VirtualCamera* drag = MakeVirtualCamera(e, "DragCam", kDragPriority, 55);
  drag->follow = target->transform();
  drag->followOffset = kDragOffset;
  drag->lookAt = aim->transform();
  parts.DragCam = drag;

  VirtualCamera* overview = MakeVirtualCamera(e, "OverviewCam", kOverviewPriority, kOverviewFov);
  overview->follow = centre->transform();
  overview->followOffset = kOverviewOffset;
  overview->lookAt = centre->transform();
  parts.OverviewCam = overview;

  // The lens-hint camera shares the player's placement and lens, so switching it on never jumps.
  VirtualCamera* hint = MakeVirtualCamera(e, "LensHintCam", kLensHintPriority, 55);
  // Follow, offset, aim and the field of view of 55 must stay equal to DragCam's; change them in
  // both places.
  hint->follow = target->transform();
  hint->followOffset = kDragOffset;
  hint->lookAt = aim->transform();
  hint->gameObject()->SetActive(false);
  parts.LensHintCam = hint;

  // Follow and lookAt are left unset here, so what this camera shows is up to the code that
  // switches it on.
  VirtualCamera* fall = MakeVirtualCamera(e, "FallFocusCam", kFallPriority, kFallFov);
  fall->followOffset = kFallOffset;
  fall->gameObject()->SetActive(false);
  parts.v_fallFocusCam = fall;

  engine::SceneObject* controlObj = e.CreateObject("SwipeControls");
  auto* controls = controlObj->AddComponent<SwipeControls>();
  controls->FollowTarget = target->transform();
  controls->TouchLayer = options.touchLayer;
  controls->zoomSpeed = options.zoomSpeed;
  controls->DragCam = drag;
  controls->HintCam = hint;
  // MainCam means the overview virtual camera, not the "Main Camera" object; DragCam and
  // ZoomViewCam are the same camera.
  controls->MainCam = overview;
  controls->ZoomViewCam = drag;
  controls->MoveEvent = options.moveEvent;
  controls->ZoomEvent = options.zoomEvent;
  parts.controls = controls;

  // Closes the build after the last field is set, so the control wakes with its cameras and events
  // in place.
  e.EndBuild();
  return parts;
}

void LevelCameraRig::KeepDragsOff(engine::SceneObject* area,
                                  const engine::Ref<SwipeControls>& controls) {
  // With no area or no live control nothing is added.
  if (!area || !controls) return;
  // The event system sends enter before a press's pointer down, in the interface phase of the
  // frame, so the control already knows when its drag step looks at the press.
  auto* trigger = area->AddComponent<engine::EventTrigger>();
  // The handlers keep their own Ref, as the caller's reference may be gone when they run. Enter
  // and exit are wired as a pair; without the exit, the control would go on believing the pointer
  // is over the area.
  engine::Ref<SwipeControls> c = controls;
  trigger->Add(engine::EventTriggerType::kPointerEnter, [c] {
    if (c) c->isOver();
  });
  trigger->Add(engine::EventTriggerType::kPointerExit, [c] {
    if (c) c->OutOver();
  });
}
