/*
 * Each frame places the virtual cameras that are on, picks one, and writes its pose to this
 * object's transform and lens, either directly or mixed with the pose saved at the last change.
 * Placements must be updated before the target pose is read, or the camera would follow stale
 * positions. The first pick cuts; picked_ then stays set, so a camera coming on after a gap is
 * blended to.
 */
#include "platform/CameraBrain.hpp"

#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Transform.hpp"
#include "platform/VirtualCamera.hpp"

namespace engine {

PC_INSPECT(CameraBrain, defaultBlend)
PC_INSPECT_COMPUTED(CameraBrain, "live",
                    [](const CameraBrain& b) { return b.ActiveVirtualCamera(); })
PC_INSPECT_COMPUTED(CameraBrain, "blending", [](const CameraBrain& b) { return b.IsBlending(); })

namespace {

// Slope is zero at both ends, so a blend starts and stops gently: u = 0.25 gives 0.0625 * 2.5,
// about 0.156.
float EaseInOut(float u) {
  u = Clamp01(u);
  return u * u * (3 - 2 * u);
}

bool IsOn(const VirtualCamera* v) {
  return v->isActiveAndEnabled() && !v->gameObject()->isDestroying();
}

}  // namespace

float CameraBrain::blendProgress() const {
  if (!blending_ || blendDuration_ <= 0) return 1.0f;
  return Clamp01(blendTime_ / blendDuration_);
}

VirtualCamera* CameraBrain::PickLive() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : engine().ComponentsOf<VirtualCamera>()) {
    if (!IsOn(v)) continue;
    // With priorities 10 and 10 and enable orders 3 and 7, the second wins, whichever is visited
    // first.
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->enableOrder() > best->enableOrder()))
      best = v;
  }
  return best;
}

CameraBrain::Pose CameraBrain::Current(const Camera* cam) const {
  Pose p;
  p.position = transform()->position();
  p.rotation = transform()->rotation();
  // Without a camera component the lens values keep the Pose defaults, and only the transform is
  // driven.
  if (cam) {
    p.fieldOfView = cam->fieldOfView;
    p.orthographicSize = cam->orthographicSize;
  }
  return p;
}

void CameraBrain::Apply(Camera* cam, const Pose& p) {
  transform()->SetPosition(p.position);
  transform()->SetRotation(p.rotation);
  if (cam) {
    cam->fieldOfView = p.fieldOfView;
    cam->orthographicSize = p.orthographicSize;
  }
}

void CameraBrain::LateUpdate() {
  Camera* cam = gameObject()->GetComponent<Camera>();
  auto cameras = engine().ComponentsOf<VirtualCamera>();
  // By index: a placement may add components.
  for (size_t i = 0; i < cameras.size(); ++i)
    if (IsOn(cameras[i])) cameras[i]->UpdatePlacement();

  VirtualCamera* pick = PickLive();
  if (!pick) {
    // Nothing to show: the camera stays where it is until a virtual camera comes on.
    live_ = nullptr;
    blending_ = false;
    return;
  }
  Pose target{pick->CameraPosition(), pick->CameraRotation(), pick->fieldOfView,
              pick->orthographicSize};

  if (!picked_) {
    picked_ = true;
    live_ = pick;
    blending_ = false;
    Apply(cam, target);
    return;
  }
  // After frames with nothing on, live_ is null, so even the same camera coming back counts as a
  // change.
  if (pick != live_.get()) {
    // Start from wherever the camera is now, which also covers a blend cut short.
    from_ = Current(cam);
    live_ = pick;
    blending_ = defaultBlend > 0;
    blendTime_ = 0;
    // Copied so that editing defaultBlend affects only later blends. While blending_ is true this
    // is above zero, which the division below relies on.
    blendDuration_ = defaultBlend;
  }
  if (!blending_) {
    Apply(cam, target);
    return;
  }
  // The frame of the change counts as the blend's first step.
  blendTime_ += engine().time().deltaTime;
  float u = blendTime_ / blendDuration_;
  if (u >= 1.0f) {
    blending_ = false;
    Apply(cam, target);
    return;
  }
  float k = EaseInOut(u);
  Pose p;
  // The target is read afresh each frame while from_ stays fixed, so the blend lands on a moving
  // camera without a jump.
  p.position = Lerp(from_.position, target.position, k);
  p.rotation = Slerp(from_.rotation, target.rotation, k);
  p.fieldOfView = Lerp(from_.fieldOfView, target.fieldOfView, k);
  p.orthographicSize = Lerp(from_.orthographicSize, target.orthographicSize, k);
  Apply(cam, p);
}

}  // namespace engine
