// The opening view of every shipped level on every portrait shape: every seat (with its
// furniture, figure and name) and every landmark a hint names inside the part of the screen the
// heads-up display leaves free, centred there, and as large as fits.
#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

struct Shape {
  const char* name;
  Vec2 screen;
  int hintLines;  // the hint list's height, in lines
};

// 9:16 with a short hint list, 20:9 and 21:9 phones with long ones, a 3:4 tablet, 16:9.
const Shape kShapes[] = {{"9:16", {1080, 1920}, 3},
                         {"20:9", {1080, 2400}, 6},
                         {"21:9", {1080, 2520}, 8},
                         {"3:4", {1440, 1920}, 4},
                         {"16:9 phone held upright", {1080, 1920}, 6}};

}  // namespace

TEST(LevelFraming, EveryShippedLevelOpensCentredAndAsLargeAsFitsInTheFreeView) {
  std::vector<std::string> problems;
  auto content = ContentLoader::Load(ShippedDataDir(), problems);
  ASSERT_TRUE(content);
  for (const Shape& shape : kShapes) {
    for (const auto& pack : content->levels) {
      for (const LevelDesc& level : pack) {
        SCOPED_TRACE(std::string(shape.name) + " " + level.file);
        const HudLayout::Rects layout =
            HudLayout::For(shape.screen, {}, static_cast<int>(level.seats.size()),
                           shape.hintLines * HudLayout::kHintLineHeight);
        const std::vector<Vec3> points = LevelFootprint::FramedCorners(level);
        ASSERT_FALSE(points.empty());
        const LevelFraming::View v = LevelFraming::Framed(
            points, 0, level.MinFov, level.CameraCenter, level.MaxFov, shape.screen, layout);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Vec3& p : points) {
          const Vec3 s = v.ToScreen(p);
          ASSERT_GT(s.z, 0);
          x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
          y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
        }
        const engine::Rect& view = layout.view;
        const float m = LevelFraming::kFrameMargin - 1;
        // All of it in the free view, with the margin to spare.
        EXPECT_GE(x0, view.x + m);
        EXPECT_LE(x1, view.xMax() - m);
        EXPECT_GE(y0, view.y + m);
        EXPECT_LE(y1, view.yMax() - m);
        // Centred: as much room above as below, and left as right.
        EXPECT_NEAR((y0 + y1) / 2, view.center().y, 3);
        EXPECT_NEAR((x0 + x1) / 2, shape.screen.x / 2, 3);
        // As large as fits: it fills the view across or up, unless the closest lens stops it.
        const bool fills = x1 - x0 >= view.width - 2 * LevelFraming::kFrameMargin - 4 ||
                           y1 - y0 >= view.height - 2 * LevelFraming::kFrameMargin - 4;
        EXPECT_TRUE(fills || v.fov <= level.MinFov + 0.01f)
            << "the picture is " << x1 - x0 << " x " << y1 - y0 << " of a view " << view.width
            << " x " << view.height;
        // The lens is the one the zoom widens to, never narrower than the closest zoom.
        EXPECT_GE(v.fov, level.MinFov);
      }
    }
  }
}

TEST(LevelFraming, ALevelWithoutFramedPointsOpensOnItsCameraCentre) {
  const Vec2 screen{1080, 1920};
  const HudLayout::Rects layout = HudLayout::For(screen, {}, 4, 0);
  const Vec3 centre{0.5f, 0, -0.25f};
  const LevelFraming::View v = LevelFraming::Framed({}, 0, 28, centre, 45, screen, layout);
  EXPECT_FLOAT_EQ(v.fov, 45);
  const Vec3 s = v.ToScreen(centre);
  EXPECT_NEAR(s.y, layout.view.center().y, 0.5f);
  EXPECT_NEAR(s.x, screen.x / 2, 0.5f);
}

TEST(LevelFraming, TheCentringPointShowsARaisedPointInTheMiddleOfTheView) {
  const Vec2 screen{1080, 2400};
  const HudLayout::Rects layout = HudLayout::For(screen, {}, 6, 300);
  const LevelFraming::View opening = LevelFraming::Opening({}, 40, screen, layout);
  for (Vec3 p : {Vec3{0, 0.9f, 0}, Vec3{-2.5f, 1.2f, 1.5f}, Vec3{3, 0, -2}}) {
    const Vec3 at = LevelFraming::Centring(p, 0);
    EXPECT_FLOAT_EQ(at.y, 0);
    const Vec3 s = LevelFraming::Panned(opening, at, 28).ToScreen(p);
    EXPECT_NEAR(s.x, screen.x / 2, 0.5f);
    EXPECT_NEAR(s.y, layout.view.center().y, 0.5f);
  }
}
