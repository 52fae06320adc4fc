/*
 * Works out where a virtual camera stands and which way it faces from its optional follow and
 * look-at targets, then writes that placement to its own transform.
 */
#include "platform/VirtualCamera.hpp"

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Transform.hpp"

namespace engine {

PC_INSPECT(VirtualCamera, priority, follow, followOffset, lookAt, fieldOfView, orthographicSize)

namespace {

// Counts switch-ons per engine, so that ties in priority go to the camera switched on last.
struct VirtualCameraOrder {
  uint64_t next = 0;
};

}  // namespace

Vec3 VirtualCamera::CameraPosition() const {
  if (Transform* f = follow.get()) return f->position() + followOffset;
  return transform()->position();
}

Quat VirtualCamera::CameraRotation() const {
  if (Transform* target = lookAt.get()) {
    Vec3 to = target->position() - CameraPosition();
    // A target within about a millionth of a unit gives no usable direction, so the camera's own
    // rotation stands.
    if (to.SqrLength() > 1e-12f) return Quat::LookRotation(to);
  }
  return transform()->rotation();
}

void VirtualCamera::UpdatePlacement() {
  Vec3 p = CameraPosition();
  Quat r = CameraRotation();
  transform()->SetPosition(p);
  transform()->SetRotation(r);
}

void VirtualCamera::OnEnable() {
  // Incremented before it is read, so the first camera gets 1 and 0 stays for one never enabled.
  enableOrder_ = ++engine().Get<VirtualCameraOrder>().next;
}

}  // namespace engine
