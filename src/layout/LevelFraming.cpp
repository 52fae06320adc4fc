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

void LevelFraming::PanBounds(engine::Vec2& lo, engine::Vec2& hi, const std::vector<Vec3>& seats,
                             float margin) {
  if (seats.empty()) return;
  engine::Vec2 a{seats[0].x, seats[0].z}, b = a;
  for (const Vec3& s : seats) {
    a = {std::min(a.x, s.x), std::min(a.y, s.z)};
    b = {std::max(b.x, s.x), std::max(b.y, s.z)};
  }
  const engine::Vec2 nlo{std::max(lo.x, a.x - margin), std::max(lo.y, a.y - margin)};
  const engine::Vec2 nhi{std::min(hi.x, b.x + margin), std::min(hi.y, b.y + margin)};
  if (nlo.x > nhi.x || nlo.y > nhi.y) return;
  lo = nlo;
  hi = nhi;
}

LevelFraming::View LevelFraming::Panned(const View& opening, Vec3 target, float fov) {
  View v = opening;
  v.position = target + kDragOffset;
  v.lookAt = target + kDragAim;
  v.fov = fov;
  return v;
}
