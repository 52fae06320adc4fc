#include "camera/SwipeControls.hpp"

#include <algorithm>

#include "content/LevelData.hpp"
#include "content/LevelListData.hpp"
#include "content/SharedEvent.hpp"
#include "layout/LevelFraming.hpp"
#include "level/DraggableObject.hpp"
#include "level/LevelManager.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Inspect.hpp"
#include "platform/Physics.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"
#include "platform/VirtualCamera.hpp"
#include "scenes/SceneChange.hpp"

using engine::Clamp;
using engine::Input;
using engine::Vec2;
using engine::Vec3;

namespace {

// Seconds of a glide to a seat, and of the manual zoom-out.
constexpr float kGlideSeconds = 0.85f;
constexpr float kZoomOutSeconds = 1.0f;
// Wheel notches from the widest view to the closest one: a notch never jumps from fully out to
// very close.
constexpr float kWheelNotches = 5.0f;
// Below this squared distance (world units squared) the target counts as not moved.
constexpr float kMovedEpsilonSq = 1e-10f;

// The primary pointer: mouse button 0, or the first finger on a touch screen (the input service
// also mirrors the first finger onto button 0, but not when that mirroring is switched off).
bool PrimaryWentDown(const Input& in) {
  if (in.GetMouseButtonDown(0)) return true;
  return in.touchSupported() && in.touchCount() > 0 &&
         in.GetTouch(0).phase == engine::TouchPhase::kBegan;
}

bool PrimaryWentUp(const Input& in) {
  if (in.GetMouseButtonUp(0)) return true;
  if (!in.touchSupported() || in.touchCount() == 0) return false;
  auto phase = in.GetTouch(0).phase;
  return phase == engine::TouchPhase::kEnded || phase == engine::TouchPhase::kCanceled;
}

Vec3 PointerPosition(const Input& in) {
  if (in.touchSupported() && in.touchCount() > 0 && !in.simulateMouseWithTouches) {
    Vec2 p = in.GetTouch(0).position;
    return {p.x, p.y, 0};
  }
  Vec2 p = in.mousePosition();
  return {p.x, p.y, 0};
}

void Raise(SharedEvent* event) {
  if (event) event->Raise();
}

// The scene's level controller, without creating one in a scene that has none.
LevelManager* FindLevel(engine::Engine& e) {
  if (LevelManager::HasInstance() || e.FindObjectOfType<LevelManager>())
    return LevelManager::Instance();
  return nullptr;
}

const LevelData* CurrentLevel(engine::Engine& e) {
  LevelManager* level = FindLevel(e);
  return level ? level->currentLevelData.get() : nullptr;
}

void SetActive(const engine::Ref<engine::VirtualCamera>& cam, bool on) {
  if (cam) cam->gameObject()->SetActive(on);
}

}  // namespace

void SwipeControls::Awake() {
  mainCam = engine::Camera::main(engine());
  itemSelected = nullptr;
  isDragLocked = isZoomLocked = isDragging = isZoom = CanDrag = isOverUI = false;
  SetActive(MainCam, true);
  SetActive(ZoomViewCam, false);
}

void SwipeControls::Start() {
  // The level controller has created the level by now: its record gives the lens bounds and the
  // camera centre, the catalogue the drag sensitivity.
  engine::Engine& e = engine();
  if (const LevelData* level = CurrentLevel(e)) {
    MinZoom = level->MinFov;
    MaxZoom = level->MaxFov;
    if (DragCam) DragCam->fieldOfView = level->MaxFov;
    FollowTargetStartPos = level->CameraCenter;
  }
  LevelManager* manager = FindLevel(e);
  if (manager && manager->allLevelsList) LerpValue = manager->allLevelsList->DragSensitivity;
}

void SwipeControls::Update() {
  Input& in = Input::Of(engine());
  if (LevelAllowsCamera()) {
    if (in.touchSupported() && !itemSelected) {
      int touches = in.touchCount();
      if (touches == 2 && !isDragging && !isZoom && !isZoomLocked) {
        // A pinch step. It sets isZoom, so the next two-finger frame takes the reset branch:
        // a held pinch zooms on every other frame, each time by that frame's movement only.
        isZoom = true;
        CanDrag = false;
        engine::Touch t0 = in.GetTouch(0);
        engine::Touch t1 = in.GetTouch(1);
        float previous =
            ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).Length();
        float current = (t0.position - t1.position).Length();
        ZoomStep(previous - current, zoomSpeed);
      } else if (touches == 1) {
        isZoom = false;
        DragStep();
      } else {
        isDragging = false;
        isZoom = false;
        CanDrag = true;
      }
    } else if (!isZoomLocked) {
      // Rolled forwards the wheel zooms in, as maps do; each notch is a fifth of the range.
      const float step = std::max(0.1f, (MaxZoom - MinZoom) / kWheelNotches);
      ZoomStep(-in.GetAxis("Mouse ScrollWheel"), step);
    }
    ReleaseCheck();
  }
  if (in.GetKeyDown("R")) ReloadScene();
}

void SwipeControls::ZoomStep(float delta, float speed) {
  if (!DragCam) return;
  float fov = Clamp(DragCam->fieldOfView + delta * speed, MinZoom, MaxZoom);
  DragCam->fieldOfView = fov;
  if (HintCam) HintCam->fieldOfView = fov;
  if (delta != 0) Raise(ZoomEvent);
  if (delta > 0 && FollowTarget) {
    // Zooming out draws the view back towards the level's centre; the target keeps its height.
    float t = engine::Clamp01(engine().time().deltaTime * speed);
    Vec3 p = FollowTarget->position();
    Vec3 home{FollowTargetStartPos.x, p.y, FollowTargetStartPos.z};
    FollowTarget->SetPosition(Kept(engine::Lerp(p, home, t)));
  } else if (delta < 0 && FollowTarget && !seatCentres.empty()) {
    // Zooming in narrows the reach: a view far from every seat follows the nearest one in.
    const Vec3 p = FollowTarget->position(), kept = Kept(p);
    if (engine::SqrDistance(p, kept) >= kMovedEpsilonSq) FollowTarget->SetPosition(kept);
  }
  CanDrag = DragCam->fieldOfView < MaxZoom;
}

void SwipeControls::DragStep() {
  Input& in = Input::Of(engine());
  Vec3 pointer = PointerPosition(in);
  if (PrimaryWentDown(in) && !isDragging && CanDrag && !isOverUI && !isZoom && !isDragLocked &&
      !itemSelected && !LevelIsOver()) {
    isDragging = true;
    dragOrigin = pointer;
    dragFromHere_ = true;
  }
  if (!isDragging) {
    dragFromHere_ = false;
    return;
  }
  if (!dragFromHere_) {
    // The drag was marked from outside (the compass does this): the last origin is stale, so
    // measure from where the pointer is now instead of jumping the view by the difference.
    dragOrigin = pointer;
    dragFromHere_ = true;
  }
  if (!FollowTarget) return;
  float dx = pointer.x - dragOrigin.x;
  float dy = pointer.y - dragOrigin.y;
  Vec3 t = FollowTarget->position();
  Vec3 moved = Kept({t.x - dx * LerpValue, t.y, t.z - dy * LerpValue});
  if (engine::SqrDistance(moved, t) >= kMovedEpsilonSq) Raise(MoveEvent);
  FollowTarget->SetPosition(moved);
  dragOrigin = pointer;
}

void SwipeControls::ReleaseCheck() {
  Input& in = Input::Of(engine());
  if (!in.touchSupported()) DragStep();
  if (PrimaryWentUp(in)) {
    isDragging = false;
    dragFromHere_ = false;
  }
}

void SwipeControls::MoveTargetTo(Vec3 Pos) {
  if (!FollowTarget) return;
  Vec3 t = FollowTarget->position();
  Vec3 to = Kept({Pos.x, t.y, Pos.z});
  engine::Ref<SwipeControls> self(this);
  engine::Tweens::Of(engine())
      .Move(FollowTarget.get(), to, kGlideSeconds)
      .SetEase(engine::Ease::Flash)
      .OnStart([self] {
        if (self) self->CanDrag = false;
      })
      .OnComplete([self] {
        if (self) self->CanDrag = true;
      });
}

void SwipeControls::LevelComlpleteZoomOut() {
  CanDrag = false;
  SetActive(MainCam, true);
  SetActive(ZoomViewCam, false);
}

void SwipeControls::ZoomOutManual() {
  auto& tweens = engine::Tweens::Of(engine());
  if (DragCam) {
    engine::Ref<engine::VirtualCamera> cam = DragCam;
    tweens
        .Float(DragCam->fieldOfView, MaxZoom, kZoomOutSeconds,
               [cam](float fov) {
                 if (cam) cam->fieldOfView = fov;
               })
        .SetEase(engine::Ease::Linear)
        .SetTarget(this);
  }
  if (FollowTarget) {
    Vec3 home{FollowTargetStartPos.x, FollowTarget->position().y, FollowTargetStartPos.z};
    tweens.Move(FollowTarget.get(), home, kZoomOutSeconds).SetEase(engine::Ease::Linear);
  }
}

void SwipeControls::isOver() {
  isOverUI = true;
}

void SwipeControls::OutOver() {
  isOverUI = false;
}

void SwipeControls::ReloadScene() {
  SceneChange::In(engine(), engine().activeSceneIndex());
}

engine::SceneObject* SwipeControls::GetClickableObject() {
  engine::Camera* cam = mainCam.get();
  if (!cam) return nullptr;
  Vec3 p = cam->transform()->position();
  Vec3 f = cam->transform()->forward();
  auto hit = engine::Physics::Of(engine()).Raycast2D({p.x, p.y}, {f.x, f.y},
                                                     engine::Physics::kInfinity, TouchLayer);
  if (!hit) return nullptr;
  engine::SceneObject* obj = hit.transform()->gameObject();
  auto* card = obj->GetComponent<DraggableObject>();
  if (!card || !card->can_Be_Selected) return nullptr;
  card->isselected = true;
  return obj;
}

Vec3 SwipeControls::Kept(Vec3 p) const {
  Vec2 at{Clamp(p.x, minClamp.x, maxClamp.x), Clamp(p.z, minClamp.y, maxClamp.y)};
  if (!seatCentres.empty() && DragCam) {
    const engine::Camera* cam = mainCam.get();
    const float aspect = cam ? cam->aspect() : LevelFraming::kAuthoredAspect;
    const float fov =
        engine::Camera::FitFov(DragCam->fieldOfView, cam ? cam->fitAspect : 0, aspect);
    at = LevelFraming::ClampPan(at, minClamp, maxClamp, seatCentres,
                                LevelFraming::PanReach(fov, aspect));
  }
  return {at.x, p.y, at.y};
}

bool SwipeControls::LevelAllowsCamera() const {
  const LevelData* level = CurrentLevel(engine());
  return level && level->candraglevel && level->canzoomlevel;
}

bool SwipeControls::LevelIsOver() const {
  LevelManager* level = FindLevel(engine());
  return level && (level->isGameWin || level->isGameFail);
}

PC_INSPECT(SwipeControls, isDragging, isZoom, CanDrag, isOverUI, isDragLocked, isZoomLocked,
           minClamp, maxClamp, MinZoom, MaxZoom, LerpValue, itemSelected)
PC_INSPECT_COMPUTED(SwipeControls, "followTargetPosition", [](const SwipeControls& s) {
  return s.FollowTarget ? s.FollowTarget->position() : Vec3{};
})
PC_INSPECT_COMPUTED(SwipeControls, "dragCamFieldOfView", [](const SwipeControls& s) {
  return s.DragCam ? s.DragCam->fieldOfView : 0.0f;
})
