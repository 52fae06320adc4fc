#include "app/WinFraming.hpp"

#include <algorithm>
#include <cmath>

#include "level/LevelManager.hpp"
#include "level/Slots.hpp"
#include "level_ui/DisplayLayout.hpp"
#include "platform/Camera.hpp"
#include "platform/Transform.hpp"
#include "platform/VirtualCamera.hpp"

using engine::Vec3;

namespace {

// What shows over a seat, above its position (world units): the seated figure and its name.
constexpr float kAbove = 2.2f, kAside = 0.6f;

struct Extent {
  float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
  bool behind = false;
};

// Where the points fall on the screen from `eye` looking along `d` (right `r`, up `u`), with
// `focal` the screen pixels per unit of x/z.
Extent Project(const std::vector<Vec3>& points, Vec3 eye, Vec3 d, Vec3 r, Vec3 u, float focal,
               float width, float height, float shift) {
  Extent e;
  for (const Vec3& p : points) {
    const Vec3 v = p - eye;
    const float z = engine::Dot(v, d);
    if (z < 0.5f) {
      e.behind = true;
      continue;
    }
    const float x = width / 2 + engine::Dot(v, r) / z * focal;
    const float y = height / 2 * (1 + shift) + engine::Dot(v, u) / z * focal;
    e.left = std::min(e.left, x);
    e.right = std::max(e.right, x);
    e.low = std::min(e.low, y);
    e.high = std::max(e.high, y);
  }
  return e;
}

}  // namespace

WinFraming::Placement WinFraming::Frame(const std::vector<Vec3>& points, Vec3 d, float fov,
                                        float width, float height, float shift, Area area) const {
  Vec3 centre;
  for (const Vec3& p : points)
    centre += p;
  if (!points.empty()) centre = centre / static_cast<float>(points.size());
  const Vec3 r = engine::Cross(Vec3::Up(), d).Normalized();
  const Vec3 u = engine::Cross(d, r);
  const float focal = height / 2 / std::tan(fov * 0.5f * engine::kDeg2Rad);
  const float midX = (area.left + area.right) / 2, midY = (area.low + area.high) / 2;

  // At a distance, slide the camera sideways and up until the points' box is centred on the
  // view area, then say whether it fits there.
  auto place = [&](float distance, Vec3& eye) {
    eye = centre - d * distance;
    Extent e;
    for (int i = 0; i < 8; ++i) {
      e = Project(points, eye, d, r, u, focal, width, height, shift);
      if (e.behind) return false;
      const float dx = (e.left + e.right) / 2 - midX, dy = (e.low + e.high) / 2 - midY;
      eye += r * (dx * distance / focal) + u * (dy * distance / focal);
    }
    e = Project(points, eye, d, r, u, focal, width, height, shift);
    return !e.behind && e.left >= area.left && e.right <= area.right && e.low >= area.low &&
           e.high <= area.high;
  };
  float nearD = nearest, farD = 80;
  Vec3 eye;
  if (!place(nearD, eye)) {
    for (int i = 0; i < 30; ++i) {
      const float mid = (nearD + farD) / 2;
      if (place(mid, eye))
        farD = mid;
      else
        nearD = mid;
    }
    place(farD, eye);
  }
  return {eye, eye + d * 10};
}

void WinFraming::LateUpdate() {
  if (!camera || !follow || !lookAt || !LevelManager::HasInstance()) return;
  const engine::Camera* main = engine::Camera::main(engine());
  if (!main) return;
  // The screen as the player's camera shows it now: its size, its lens as widened for a narrow
  // screen, its shift, and the part of it the display leaves to the view.
  const engine::Vec2 size = main->screenSize();
  const float fov = engine::Camera::FitFov(fieldOfView, main->fitAspect, main->aspect());
  float low = viewLow, high = viewHigh, left = viewLeft, right = viewRight;
  if (const DisplayLayout* display = engine().FindObjectOfType<DisplayLayout>()) {
    const engine::Rect& view = display->rects().view;
    if (view.width > 0 && view.height > 0) {
      low = view.y + 20;
      high = view.yMax() - 20;
      left = view.x + 30;
      right = view.xMax() - 30;
    }
  }
  const float inputs[8] = {size.x, size.y, fov, main->lensShiftY, low, high, left, right};
  if (framed_ && std::equal(std::begin(inputs), std::end(inputs), std::begin(framedFor_))) return;

  const LevelManager& lm = *LevelManager::Instance();
  std::vector<Vec3> points;
  for (const auto& seat : lm.AllSlotsAvailable) {
    if (!seat) continue;
    const Vec3 p = seat->transform()->position();
    for (float side : {-kAside, kAside})
      for (float up : {0.0f, kAbove})
        points.push_back(p + Vec3{side, up, 0});
  }
  if (points.empty()) return;
  // A narrow lens from further away keeps the far seats' faces nearly as large as the near ones.
  camera->fieldOfView = fieldOfView;
  const Vec3 d = (-camera->followOffset).Normalized();
  const Placement at =
      Frame(points, d, fov, size.x, size.y, main->lensShiftY, {low, high, left, right});
  follow->SetPosition(at.eye - camera->followOffset);
  lookAt->SetPosition(at.target);
  std::copy(std::begin(inputs), std::end(inputs), std::begin(framedFor_));
  framed_ = true;
}
