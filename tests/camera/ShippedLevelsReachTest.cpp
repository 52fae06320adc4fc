// Every seat of every shipped level can be brought into view above the card tray at the level's
// closest zoom, with the camera target inside the level's pan bounds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/LevelCameraRig.hpp"
#include "content/ContentLoader.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Transform.hpp"
#include "support/TestPaths.hpp"

using engine::Vec2;
using engine::Vec3;

namespace {

// Where a seat must show to be played: clear of the screen's sides, above the tray and the hint
// list (below y = 900) and below the heads-up display along the top (logical pixels).
constexpr float kLeft = 60, kRight = 1020, kBottom = 960, kTop = 1700;
// A figure is judged over the seat at about this height (world units).
constexpr float kFigureHeight = 0.5f;
// Candidate targets per axis of the pan rectangle.
constexpr int kSteps = 16;

// Places `cam` as the player's camera shows the level with its target at `t`.
void PlaceAsPlayersView(engine::Camera& cam, Vec3 t, float fov) {
  Vec3 pos = t + LevelCameraRig::kDragOffset;
  cam.transform()->SetPosition(pos);
  cam.transform()->SetRotation(engine::Quat::LookRotation(t + LevelCameraRig::kDragAim - pos));
  cam.fieldOfView = fov;
}

bool InPlayArea(Vec3 s) {
  return s.z > 0 && s.x >= kLeft && s.x <= kRight && s.y >= kBottom && s.y <= kTop;
}

// A target inside the pan rectangle from which `point` shows in the play area, if any.
bool Reachable(engine::Camera& cam, const LevelDesc& level, Vec3 point, float fov) {
  Vec2 lo = level.MinClamp, hi = level.MaxClamp;
  // The nearest target to the point first: it is nearly always the one that works.
  std::vector<Vec2> candidates{
      {engine::Clamp(point.x, lo.x, hi.x), engine::Clamp(point.z, lo.y, hi.y)}};
  for (int i = 0; i <= kSteps; ++i)
    for (int j = 0; j <= kSteps; ++j)
      candidates.push_back({engine::Lerp(lo.x, hi.x, i / float(kSteps)),
                            engine::Lerp(lo.y, hi.y, j / float(kSteps))});
  for (Vec2 c : candidates) {
    PlaceAsPlayersView(cam, {c.x, 0, c.y}, fov);
    if (InPlayArea(cam.WorldToScreenPoint(point))) return true;
  }
  return false;
}

TEST(ShippedLevels, EverySeatCanBeBroughtAboveTheTrayAtTheClosestZoom) {
  std::vector<std::string> problems;
  auto content = ContentLoader::Load(ShippedDataDir(), problems);
  std::ostringstream why;
  for (const auto& p : problems)
    why << "\n  " << p;
  ASSERT_TRUE(content) << "the shipped content does not load:" << why.str();

  engine::Engine e;
  auto* cam = e.CreateObject("Main Camera")->AddComponent<engine::Camera>();
  int levels = 0;
  for (const auto& pack : content->levels) {
    for (const LevelDesc& level : pack) {
      ++levels;
      SCOPED_TRACE(level.file);
      EXPECT_LE(level.MinFov, level.MaxFov);
      EXPECT_LE(level.MinClamp.x, level.MaxClamp.x);
      EXPECT_LE(level.MinClamp.y, level.MaxClamp.y);
      // Zooming out pulls the target towards the centre: outside the bounds it would fight the
      // clamp of the next drag.
      EXPECT_GE(level.CameraCenter.x, level.MinClamp.x);
      EXPECT_LE(level.CameraCenter.x, level.MaxClamp.x);
      EXPECT_GE(level.CameraCenter.z, level.MinClamp.y);
      EXPECT_LE(level.CameraCenter.z, level.MaxClamp.y);
      bool cameraMoves = level.candraglevel && level.canzoomlevel;
      for (const LevelDesc::Seat& seat : level.seats) {
        Vec3 point = seat.position + Vec3{0, kFigureHeight, 0};
        if (cameraMoves) {
          EXPECT_TRUE(Reachable(*cam, level, point, level.MinFov))
              << "seat " << seat.id << " cannot be brought into view at field of view "
              << level.MinFov;
        } else {
          // The view never moves: the opening view must show every seat.
          PlaceAsPlayersView(*cam, Vec3{}, level.MaxFov);
          EXPECT_TRUE(InPlayArea(cam->WorldToScreenPoint(point)))
              << "seat " << seat.id << " is outside the fixed view";
        }
      }
    }
  }
  EXPECT_GT(levels, 0);
}

}  // namespace
