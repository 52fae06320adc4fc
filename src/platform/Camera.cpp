/*
 * Converts between world, camera and screen coordinates for perspective and orthographic lenses,
 * and finds the main camera among the engine's components. The point conversions and
 * projectionMatrix each apply the same widened field of view, aspect and lens shift, so a change
 * to one has to be repeated in the others, or screen points stop matching the drawn picture.
 */
#include "platform/Camera.hpp"

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Screen.hpp"
#include "platform/Transform.hpp"
#include "platform/WorldDrawing.hpp"

namespace engine {

PC_INSPECT(Camera, orthographic, fieldOfView, orthographicSize, nearClipPlane, farClipPlane,
           taggedMain, fitAspect, lensShiftY)

namespace {

float TanHalfFov(float fovDeg) {
  // The clamp keeps the half angle at 89.5 degrees or less, where the tangent is still finite.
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

Vec2 Camera::screenSize() const {
  return Screen::Of(engine()).size();
}

float Camera::aspect() const {
  Vec2 s = screenSize();
  return s.x / s.y;
}

float Camera::FitFov(float fov, float fit, float aspect) {
  fov = Clamp(fov, 0.01f, 179.0f);
  if (fit <= 0 || aspect <= 0 || aspect >= fit) return fov;
  // Half the view's width is the tangent times the aspect, so keeping it on a narrower screen
  // scales the tangent by fit / aspect. With fov 60, fit 0.5625 and aspect 0.45 the tangent grows
  // from 0.577 to 0.722, about 71.6 degrees.
  const float widened = std::atan(TanHalfFov(fov) * fit / aspect) * 2 * kRad2Deg;
  return Clamp(widened, 0.01f, 179.0f);
}

float Camera::effectiveFieldOfView() const {
  return FitFov(fieldOfView, fitAspect, aspect());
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
    float th = TanHalfFov(effectiveFieldOfView());
    float z = SafeDepth(p.z);
    nx = p.x / (z * th * aspect());
    ny = p.y / (z * th);
  }
  // The shift is in halves of the screen height: 0.2 on a screen 1920 high moves the point up by
  // 192 pixels.
  ny += lensShiftY;
  Vec2 s = screenSize();
  return {(nx + 1) * 0.5f * s.x, (ny + 1) * 0.5f * s.y, p.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Transform* t = transform();
  Vec2 s = screenSize();
  float nx = screen.x / s.x * 2 - 1;
  // Takes the lens shift off again, so that this stays the inverse of WorldToScreenPoint.
  float ny = screen.y / s.y * 2 - 1 - lensShiftY;
  Vec3 p;
  if (orthographic) {
    float h = orthographicSize;
    p = {nx * h * aspect(), ny * h, screen.z};
  } else {
    float th = TanHalfFov(effectiveFieldOfView());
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
  // Moves a far plane that is at or before the near one just past it, because the depth mapping
  // divides by their distance.
  if (f - n < 1e-4f) f = n + 1e-4f;
  if (orthographic) {
    Mat4 o = Mat4::Orthographic(SafeSize(orthographicSize), aspect(), n, f);
    // Orthographic clip positions have w = 1, so here the shift is a plain y translation.
    o.m[3][1] += lensShiftY;
    return o;
  }
  // The shift moves clip-space y by a share of w (the depth), so the whole picture moves.
  Mat4 p = Mat4::Perspective(effectiveFieldOfView(), aspect(), n, f);
  p.m[2][1] += lensShiftY;
  return p;
}

void Camera::Awake() {
  WorldDrawing::Of(engine());
}

}  // namespace engine
