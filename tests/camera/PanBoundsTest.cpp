// Over every shipped level: however far the player pans, the middle of the view stays over the
// seats' area, and at the widest lens much of the level stays in the part of the screen the
// heads-up display leaves free.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "content/ContentLoader.hpp"
#include "layout/HudLayout.hpp"
#include "layout/LevelFraming.hpp"
#include "platform/Screen.hpp"

using engine::Vec2;
using engine::Vec3;

TEST(PanBounds, AtEveryCornerOfEveryShippedLevelThePanLeavesTheSeatsInView) {
  std::vector<std::string> problems;
  auto content = ContentLoader::Load(PC_DATA_DIR, problems);
  ASSERT_TRUE(content);
  struct Screen {
    const char* name;
    Vec2 size;
  };
  const Screen screens[] = {
      {"9:16", {1080, 1920}}, {"20:9 phone", {1080, 2399}}, {"3:4 tablet", {1334, 1920}}};
  for (const Screen& screen : screens) {
    for (const auto& pack : content->levels) {
      for (const LevelDesc& level : pack) {
        SCOPED_TRACE(std::string(screen.name) + " " + level.file);
        std::vector<Vec3> seats;
        for (const LevelDesc::Seat& s : level.seats)
          seats.push_back(s.position + Vec3{0, 0.45f, 0});
        const HudLayout::Rects layout =
            HudLayout::For(screen.size, {}, static_cast<int>(seats.size()), 0);
        const LevelFraming::View opening =
            LevelFraming::Opening(level.CameraCenter, level.MaxFov, screen.size, layout);
        Vec2 lo = level.MinClamp, hi = level.MaxClamp;
        LevelFraming::PanBounds(lo, hi, seats);
        ASSERT_LE(lo.x, hi.x);
        ASSERT_LE(lo.y, hi.y);
        for (float fov : {level.MinFov, level.MaxFov}) {
          for (Vec2 corner : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
            const Vec3 target{corner.x, level.CameraCenter.y, corner.y};
            const LevelFraming::View v = LevelFraming::Panned(opening, target, fov);
            int inView = 0;
            for (const Vec3& seat : seats) {
              const Vec3 s = v.ToScreen(seat);
              const bool in = s.z > 0 && layout.view.Contains({s.x, s.y});
              inView += in;
            }
            std::ostringstream where;
            where << "lens " << fov << ", view's middle at (" << corner.x << ", " << corner.y
                  << "): " << inView << " of " << seats.size() << " seats in view";
            // The view's middle never leaves the seats' area.
            const Vec3 middle = v.ToScreen(target);
            EXPECT_TRUE(layout.view.Contains({middle.x, middle.y})) << where.str();
            // At the widest lens a pan to a corner still leaves much of the level in sight.
            if (fov == level.MaxFov) {
              EXPECT_GE(inView * 3, static_cast<int>(seats.size())) << where.str();
            }
          }
        }
      }
    }
  }
}
