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

LevelFraming::View LevelFraming::Framed(const std::vector<Vec3>& points, float height,
                                        float closest, Vec3 fallbackCentre, float fallbackFov,
                                        engine::Vec2 screen, const HudLayout::Rects& layout) {
  if (points.empty()) return Opening(fallbackCentre, fallbackFov, screen, layout);
  // The camera only ever looks one way: its right is world +x, its up tilted towards +z.
  const float distance = kDragOffset.Length();
  const engine::Quat rot = engine::Quat::LookRotation(kDragAim - kDragOffset);
  const engine::Quat inv = rot.Inverse();
  const float sinPitch = -kDragOffset.z / distance;  // how much a step in z moves up the view
  float lo[2], hi[2];
  auto extent = [&](Vec3 followed) {
    lo[0] = lo[1] = 1e9f;
    hi[0] = hi[1] = -1e9f;
    const Vec3 eye = followed + kDragOffset;
    for (const Vec3& p : points) {
      const Vec3 c = inv * (p - eye);
      const float z = std::max(c.z, 0.05f);
      const float u = c.x / z, w = c.y / z;
      lo[0] = std::min(lo[0], u), hi[0] = std::max(hi[0], u);
      lo[1] = std::min(lo[1], w), hi[1] = std::max(hi[1], w);
    }
  };
  Vec3 a = points[0], b = points[0];
  for (const Vec3& p : points) {
    a = {std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z)};
    b = {std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z)};
  }
  // From the middle of the points' box, slide the followed point until their picture is as far
  // above the lens's axis as below it, and as far to its right as to its left.
  Vec3 at{(a.x + b.x) / 2, height, (a.z + b.z) / 2};
  for (int i = 0; i < 24; ++i) {
    extent(at);
    at.x += (lo[0] + hi[0]) / 2 * distance;
    at.z += (lo[1] + hi[1]) / 2 * distance / std::max(0.2f, sinPitch);
  }
  extent(at);

  View v = Opening(at, fallbackFov, screen, layout);
  // Pixels per unit of x/z the lens may have: the picture's halves against the view's.
  const engine::Rect& view = layout.view;
  const float halfW = std::min(view.xMax() - screen.x / 2, screen.x / 2 - view.x) - kFrameMargin;
  const float halfH = view.height / 2 - kFrameMargin;
  const float spanU = std::max(1e-4f, (hi[0] - lo[0]) / 2);
  const float spanW = std::max(1e-4f, (hi[1] - lo[1]) / 2);
  const float focal = std::max(1.0f, std::min(halfW / spanU, halfH / spanW));
  // The lens that focal length makes on this screen, then the same lens as authored for 9:16.
  const float h = std::max(1.0f, screen.y);
  float tanHalf = h / 2 / focal;
  const float aspect = screen.x / h;
  if (aspect < kAuthoredAspect) tanHalf *= aspect / kAuthoredAspect;
  const float fov = std::atan(tanHalf) * 2 * engine::kRad2Deg;
  v.fov = std::clamp(fov, std::max(1.0f, closest), 150.0f);
  return v;
}

Vec3 LevelFraming::Centring(Vec3 world, float height) {
  // Along the lens's axis from the point down (or up) to the followed plane.
  const float t = (world.y - height) / kDragOffset.y;
  return {world.x - kDragOffset.x * t, height, world.z - kDragOffset.z * t};
}

std::vector<engine::Vec2> LevelFraming::PanBounds(engine::Vec2& lo, engine::Vec2& hi,
                                                  const std::vector<Vec3>& seats, float height,
                                                  float margin) {
  std::vector<engine::Vec2> centres;
  if (seats.empty()) return centres;
  for (const Vec3& s : seats) {
    const Vec3 c = Centring(s, height);
    centres.push_back({c.x, c.z});
  }
  engine::Vec2 a = centres[0], b = a;
  for (const engine::Vec2& c : centres) {
    a = {std::min(a.x, c.x), std::min(a.y, c.y)};
    b = {std::max(b.x, c.x), std::max(b.y, c.y)};
  }
  engine::Vec2 nlo{std::max(lo.x, a.x - margin), std::max(lo.y, a.y - margin)};
  engine::Vec2 nhi{std::min(hi.x, b.x + margin), std::min(hi.y, b.y + margin)};
  // Every seat can be brought to the middle, whatever the authored bounds say.
  nlo = {std::min(nlo.x, a.x), std::min(nlo.y, a.y)};
  nhi = {std::max(nhi.x, b.x), std::max(nhi.y, b.y)};
  lo = nlo;
  hi = nhi;
  return centres;
}

float LevelFraming::PanReach(float effectiveFov, float aspect) {
  const float half = std::tan(std::clamp(effectiveFov, 1.0f, 170.0f) * engine::kDeg2Rad * 0.5f);
  return kReachShare * kDragOffset.Length() * half * std::min(aspect, kAuthoredAspect);
}

engine::Vec2 LevelFraming::ClampPan(engine::Vec2 p, engine::Vec2 lo, engine::Vec2 hi,
                                    const std::vector<engine::Vec2>& centres, float reach) {
  p = {std::clamp(p.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x)),
       std::clamp(p.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y))};
  if (centres.empty()) return p;
  const engine::Vec2* nearest = nullptr;
  float best = 0;
  for (const engine::Vec2& c : centres) {
    const float d = (p - c).SqrLength();
    if (!nearest || d < best) nearest = &c, best = d;
  }
  reach = std::max(0.0f, reach);
  if (best <= reach * reach) return p;
  // Inside the box too: the nearest centre and `p` both are, and so is the line between them.
  const float d = std::sqrt(best);
  return *nearest + (p - *nearest) * (reach / d);
}

engine::Vec2 LevelFraming::KeepPan(engine::Vec2 p, engine::Vec2 lo, engine::Vec2 hi,
                                   const std::vector<engine::Vec2>& centres, engine::Vec2 home,
                                   float fov, float closest, float widest, float fitAspect,
                                   float aspect) {
  float farthest = 0;
  for (const engine::Vec2& c : centres)
    farthest = std::max(farthest, (c - home).Length());
  auto tanHalf = [&](float f) {
    return std::tan(engine::Camera::FitFov(f, fitAspect, aspect) * engine::kDeg2Rad * 0.5f);
  };
  float share = 1;
  if (widest - closest > 0.5f)
    share = std::clamp((tanHalf(widest) - tanHalf(fov)) / (tanHalf(widest) - tanHalf(closest)),
                       0.0f, 1.0f);
  // A little way even at the opening lens, so a drag there is felt.
  const float radius = farthest * (kHomeShare + (1 - kHomeShare) * share);
  const engine::Vec2 off = p - home;
  if (off.SqrLength() > radius * radius) p = home + off * (radius / off.Length());
  return ClampPan(p, lo, hi, centres,
                  PanReach(engine::Camera::FitFov(fov, fitAspect, aspect), aspect));
}

LevelFraming::View LevelFraming::Panned(const View& opening, Vec3 target, float fov) {
  View v = opening;
  v.position = target + kDragOffset;
  v.lookAt = target + kDragAim;
  v.fov = fov;
  return v;
}
