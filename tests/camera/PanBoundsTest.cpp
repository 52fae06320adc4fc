// Over every shipped level and every portrait shape: wherever the player drags the view, at
// every zoom a seat stays in the part of the screen the heads-up display leaves free, and at the
// closest zoom every seat can be brought to the middle of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "content/ContentLoader.hpp"
#include "layout/HudLayout.hpp"
#include "layout/LevelFraming.hpp"
#include "platform/Camera.hpp"
#include "puzzle/LevelFootprint.hpp"
#include "support/TestPaths.hpp"

using engine::Vec2;
using engine::Vec3;

TEST(PanBounds, AtEveryZoomAndEveryPanOfEveryShippedLevelASeatStaysInView) {
  std::vector<std::string> problems;
  auto content = ContentLoader::Load(ShippedDataDir(), problems);
  ASSERT_TRUE(content);
  struct Screen {
    const char* name;
    Vec2 size;
  };
  const Screen screens[] = {
      {"9:16", {1080, 1920}}, {"20:9 phone", {1080, 2399}}, {"3:4 tablet", {1440, 1920}}};
  for (const Screen& screen : screens) {
    const float aspect = screen.size.x / screen.size.y;
    for (const auto& pack : content->levels) {
      for (const LevelDesc& level : pack) {
        SCOPED_TRACE(std::string(screen.name) + " " + level.file);
        std::vector<Vec3> seats;
        for (const LevelDesc::Seat& s : level.seats)
          seats.push_back(s.position + Vec3{0, s.HoldPos.y + LevelFraming::kFigureMiddle, 0});
        const HudLayout::Rects layout =
            HudLayout::For(screen.size, {}, static_cast<int>(seats.size()), 0);
        const LevelFraming::View opening =
            LevelFraming::Framed(LevelFootprint::FramedCorners(level), 0, level.MinFov,
                                 level.CameraCenter, level.MaxFov, screen.size, layout);
        Vec2 lo = level.MinClamp, hi = level.MaxClamp;
        const std::vector<Vec2> centres = LevelFraming::PanBounds(lo, hi, seats, 0);
        const Vec2 home{opening.lookAt.x, opening.lookAt.z};
        ASSERT_EQ(centres.size(), seats.size());
        ASSERT_LE(lo.x, hi.x);
        ASSERT_LE(lo.y, hi.y);
        const engine::Rect& view = layout.view;
        auto inView = [&](const LevelFraming::View& v, const Vec3& p) {
          const Vec3 s = v.ToScreen(p);
          return s.z > 0 && view.Contains({s.x, s.y});
        };
        const float fovs[] = {level.MinFov, (level.MinFov + opening.fov) / 2, opening.fov};
        for (float fov : fovs) {
          // Drags that try to go anywhere over the level and a good way beyond it.
          for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j) {
              const Vec2 wanted{lo.x - 3 + (hi.x - lo.x + 6) * i / 10,
                                lo.y - 3 + (hi.y - lo.y + 6) * j / 10};
              const Vec2 at =
                  LevelFraming::KeepPan(wanted, lo, hi, centres, home, fov, level.MinFov,
                                        opening.fov, opening.fitAspect, aspect);
              const LevelFraming::View v = LevelFraming::Panned(opening, {at.x, 0, at.y}, fov);
              int shown = 0;
              for (const Vec3& seat : seats)
                shown += inView(v, seat);
              std::ostringstream where;
              where << "lens " << fov << ", view's middle at (" << at.x << ", " << at.y
                    << "): " << shown << " of " << seats.size() << " seats in view";
              EXPECT_GE(shown, 1) << where.str();
              if (fov == opening.fov) {
                EXPECT_GE(shown * 3, static_cast<int>(seats.size())) << where.str();
              }
            }
        }
        // At the closest zoom, each seat's figure can be brought to the middle of the view.
        for (size_t k = 0; k < seats.size(); ++k) {
          const Vec2 at =
              LevelFraming::KeepPan(centres[k], lo, hi, centres, home, level.MinFov, level.MinFov,
                                    opening.fov, opening.fitAspect, aspect);
          EXPECT_NEAR(at.x, centres[k].x, 1e-4f) << level.seats[k].id;
          EXPECT_NEAR(at.y, centres[k].y, 1e-4f) << level.seats[k].id;
          const Vec3 s =
              LevelFraming::Panned(opening, {at.x, 0, at.y}, level.MinFov).ToScreen(seats[k]);
          EXPECT_NEAR(s.x, view.center().x, 1) << level.seats[k].id;
          EXPECT_NEAR(s.y, view.center().y, 1) << level.seats[k].id;
        }
      }
    }
  }
}

TEST(PanBounds, AViewFarFromEverySeatIsPulledStraightBackTowardsTheNearest) {
  const std::vector<Vec2> centres = {{-2, 0}, {2, 0}};
  const Vec2 lo{-3, -2}, hi{3, 2};
  // Within reach of a seat: kept.
  EXPECT_NEAR(LevelFraming::ClampPan({-1.5f, 0.5f}, lo, hi, centres, 1).x, -1.5f, 1e-5f);
  // Between two seats, out of reach of both: towards the nearer one, up to the reach.
  const Vec2 between = LevelFraming::ClampPan({0.5f, 0}, lo, hi, centres, 1);
  EXPECT_NEAR(between.x, 1, 1e-5f);
  EXPECT_NEAR(between.y, 0, 1e-5f);
  // Beyond the box: into it first.
  const Vec2 beyond = LevelFraming::ClampPan({9, 9}, lo, hi, centres, 10);
  EXPECT_NEAR(beyond.x, 3, 1e-5f);
  EXPECT_NEAR(beyond.y, 2, 1e-5f);
  // No seats: the box alone.
  EXPECT_NEAR(LevelFraming::ClampPan({0, 0}, lo, hi, {}, 0).x, 0, 1e-5f);
}
