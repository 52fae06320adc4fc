#include "layout/LevelFraming.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Camera.hpp"

using engine::Vec3;

float LevelFraming::View::EffectiveFov() const {
  return engine::Camera::FitFov(fov, fitAspect, screen.x / std::max(1.0f, screen.y));
}

Vec3 LevelFraming::View::ToScreen(Vec3 world) const {
  // The same lens as engine::Camera: look rotation, a symmetric frustum, then the shift.
  const engine::Quat rot = engine::Quat::LookRotation(lookAt - position);
  const Vec3 p = rot.Inverse() * (world - position);
  const float aspect = screen.x / std::max(1.0f, screen.y);
  const float th = std::tan(EffectiveFov() * engine::kDeg2Rad * 0.5f);
  const float z = std::fabs(p.z) < 1e-6f ? (p.z < 0 ? -1e-6f : 1e-6f) : p.z;
  const float nx = p.x / (z * th * aspect);
  const float ny = p.y / (z * th) + lensShiftY;
  return {(nx + 1) * 0.5f * screen.x, (ny + 1) * 0.5f * screen.y, p.z};
}

LevelFraming::View LevelFraming::Opening(Vec3 centre, float maxFov, engine::Vec2 screen,
                                         const HudLayout::Rects& layout) {
  View v;
  v.position = centre + kDragOffset;
  v.lookAt = centre + kDragAim;
  v.fov = maxFov;
  v.screen = screen;
  // Where the centre shows unshifted, then the shift that carries it to the free part's middle.
  const float height = std::max(1.0f, screen.y);
  const float unshifted = v.ToScreen(centre).y;
  v.lensShiftY = (layout.view.center().y - unshifted) * 2 / height;
  return v;
}
