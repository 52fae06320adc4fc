#include "platform/Camera.hpp"

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Transform.hpp"
#include "platform/WorldDrawing.hpp"

namespace engine {

PC_INSPECT(Camera, orthographic, fieldOfView, orthographicSize, nearClipPlane, farClipPlane,
           taggedMain)

namespace {

float TanHalfFov(float fovDeg) {
  return std::tan(Clamp(fovDeg, 0.01f, 179.0f) * kDeg2Rad * 0.5f);
}

float SafeSize(float size) {
  return std::fabs(size) < 1e-6f ? 1e-6f : size;
}

// Keeps points on the camera plane finite instead of dividing by zero.
float SafeDepth(float z) {
  if (std::fabs(z) >= 1e-6f) return z;
  return z < 0 ? -1e-6f : 1e-6f;
}

}  // namespace

Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  return main(Engine::Current());
}

Camera* Camera::main(Engine& e) {
  for (Camera* cam : e.ComponentsOf<Camera>()) {
    if (!cam->taggedMain || !cam->isActiveAndEnabled()) continue;
    if (cam->gameObject()->isDestroying()) continue;
    return cam;
  }
  return nullptr;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform* t = transform();
  Vec3 p = t->rotation().Inverse() * (world - t->position());
  float nx, ny;
  if (orthographic) {
    float h = SafeSize(orthographicSize);
    nx = p.x / (h * aspect());
    ny = p.y / h;
  } else {
    float th = TanHalfFov(fieldOfView);
    float z = SafeDepth(p.z);
    nx = p.x / (z * th * aspect());
    ny = p.y / (z * th);
  }
  return {(nx + 1) * 0.5f * kScreenWidth, (ny + 1) * 0.5f * kScreenHeight, p.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Transform* t = transform();
  float nx = screen.x / kScreenWidth * 2 - 1;
  float ny = screen.y / kScreenHeight * 2 - 1;
  Vec3 p;
  if (orthographic) {
    float h = orthographicSize;
    p = {nx * h * aspect(), ny * h, screen.z};
  } else {
    float th = TanHalfFov(fieldOfView);
    p = {nx * screen.z * th * aspect(), ny * screen.z * th, screen.z};
  }
  return t->position() + t->rotation() * p;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Transform* t = transform();
  Vec3 onNear = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  if (orthographic) return Ray(onNear, t->forward());
  // Through the point at depth 1 so that a zero near plane still gives a direction.
  Vec3 onUnit = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
  return Ray(onNear, onUnit - t->position());
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  return Mat4::TRS(t->position(), t->rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::projectionMatrix() const {
  float n = nearClipPlane, f = farClipPlane;
  if (f - n < 1e-4f) f = n + 1e-4f;
  if (orthographic) return Mat4::Orthographic(SafeSize(orthographicSize), aspect(), n, f);
  return Mat4::Perspective(Clamp(fieldOfView, 0.01f, 179.0f), aspect(), n, f);
}

void Camera::Awake() {
  WorldDrawing::Of(engine());
}

}  // namespace engine
