// The heads-up display's layout and the level camera's opening framing on screens of every shape
// the game meets: 16:9 to 21:9 phones, a 3:4 tablet, with and without safe margins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/HudLayout.hpp"
#include "layout/LevelFraming.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Screen.hpp"
#include "platform/Transform.hpp"

using engine::Rect;
using engine::SafeInsets;
using engine::Vec2;
using engine::Vec3;

namespace {

struct Device {
  const char* name;
  float cssW, cssH;
  SafeInsets safe;  // logical pixels
};

const Device kDevices[] = {
    {"16:9 phone", 360, 640, {}},
    {"360 x 800 phone", 360, 800, {0, 0, 72, 48}},
    {"412 x 915 phone", 412, 915, {0, 0, 110, 60}},
    {"21:9 phone", 360, 840, {}},
    {"3:4 tablet", 820, 1180, {0, 0, 40, 40}},
};

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
         inner.xMax() <= outer.xMax() + 0.01f && inner.yMax() <= outer.yMax() + 0.01f;
}

}  // namespace

TEST(HudLayout, EveryPartStaysInsideTheSafeAreaInItsOwnBandFromBottomToTop) {
  for (const Device& d : kDevices) {
    SCOPED_TRACE(d.name);
    const Vec2 screen = engine::Screen::LogicalSizeFor(d.cssW, d.cssH);
    const Rect safe{d.safe.left, d.safe.bottom, screen.x - d.safe.left - d.safe.right,
                    screen.y - d.safe.top - d.safe.bottom};
    for (int cards : {2, 5, 11}) {
      for (float hints : {0.0f, 4 * HudLayout::kHintLineHeight, 13 * 100.0f}) {
        HudLayout::Rects r = HudLayout::For(screen, d.safe, cards, hints);
        for (const Rect* part : {&r.topBar, &r.view, &r.powerUps, &r.hints, &r.tray})
          EXPECT_TRUE(Inside(*part, safe)) << cards << " cards, hints " << hints;
        // Tray, hints, power-ups, view, top bar: each starts where the one below it ends.
        EXPECT_FLOAT_EQ(r.tray.y, d.safe.bottom);
        EXPECT_FLOAT_EQ(r.hints.y, r.tray.yMax());
        EXPECT_FLOAT_EQ(r.powerUps.y, r.hints.yMax());
        EXPECT_FLOAT_EQ(r.view.y, r.powerUps.yMax());
        EXPECT_FLOAT_EQ(r.view.yMax(), r.topBar.y);
        EXPECT_FLOAT_EQ(r.topBar.yMax(), screen.y - d.safe.top);
        // The view keeps its height; only the fewest hint lines ever make it give way.
        const float fewest =
            HudLayout::kMinHintLines * HudLayout::kHintLineHeight + 2 * HudLayout::kPadding;
        if (r.view.height < HudLayout::kMinViewHeight - 0.5f) {
          EXPECT_FLOAT_EQ(r.hints.height, fewest);
        }
        // Every card of the level has its place in the tray.
        EXPECT_GE(r.trayColumns * r.trayRows, cards);
        EXPECT_LE(r.trayColumns * HudLayout::kCardPitchX, r.tray.width);
      }
    }
  }
}

TEST(HudLayout, TheTrayTakesASecondRowOnlyForManyCards) {
  const Vec2 phone{1080, 2399};
  EXPECT_EQ(HudLayout::For(phone, {}, 5, 0).trayRows, 1);
  EXPECT_EQ(HudLayout::For(phone, {}, 7, 0).trayRows, 1);
  EXPECT_EQ(HudLayout::For(phone, {}, 8, 0).trayRows, 2);
  EXPECT_EQ(HudLayout::For(phone, {}, 11, 0).trayRows, 2);
  EXPECT_GT(HudLayout::For(phone, {}, 11, 0).tray.height,
            HudLayout::For(phone, {}, 5, 0).tray.height);
}

TEST(HudLayout, TheHintListGrowsWithItsLinesUntilTheViewWouldShrinkTooFar) {
  const Vec2 phone{1080, 2399};
  const float six = 6 * HudLayout::kHintLineHeight;
  HudLayout::Rects r = HudLayout::For(phone, {}, 5, six);
  EXPECT_TRUE(r.hintsFit);
  EXPECT_GE(r.hints.height, six);
  // Too many lines for the screen: the list stops growing and says it scrolls.
  HudLayout::Rects tall = HudLayout::For(phone, {}, 5, 40 * HudLayout::kHintLineHeight);
  EXPECT_FALSE(tall.hintsFit);
  EXPECT_NEAR(tall.view.height, HudLayout::kMinViewHeight, 0.5f);
  // An empty list still keeps room for its first lines, so the tray does not jump up and down.
  EXPECT_GE(HudLayout::For(phone, {}, 5, 0).hints.height,
            HudLayout::kMinHintLines * HudLayout::kHintLineHeight);
}

TEST(LevelFraming, TheOpeningViewPutsTheLevelCentreInTheMiddleOfTheFreePart) {
  engine::Engine e;
  auto* cam = e.CreateObject("Main Camera")->AddComponent<engine::Camera>();
  for (const Device& d : kDevices) {
    SCOPED_TRACE(d.name);
    const Vec2 screen = engine::Screen::LogicalSizeFor(d.cssW, d.cssH);
    engine::Screen::Of(e).SetSize(screen);
    const HudLayout::Rects layout = HudLayout::For(screen, d.safe, 6, 300);
    const Vec3 centre{-0.5f, 0, 0.3f};
    const LevelFraming::View v = LevelFraming::Opening(centre, 52, screen, layout);
    const Vec3 s = v.ToScreen(centre);
    EXPECT_NEAR(s.y, layout.view.center().y, 0.5f);
    EXPECT_NEAR(s.x, screen.x / 2, 0.5f);

    // The game's camera, set up the same way, shows every point where the framing says.
    cam->transform()->SetPosition(v.position);
    cam->transform()->SetRotation(engine::Quat::LookRotation(v.lookAt - v.position));
    cam->fieldOfView = v.fov;
    cam->fitAspect = v.fitAspect;
    cam->lensShiftY = v.lensShiftY;
    for (Vec3 p : {centre, Vec3{3, 0, 2}, Vec3{-4, 1, -1.5f}}) {
      Vec3 a = cam->WorldToScreenPoint(p), b = v.ToScreen(p);
      EXPECT_NEAR(a.x, b.x, 0.5f);
      EXPECT_NEAR(a.y, b.y, 0.5f);
    }
  }
}

TEST(LevelFraming, ANarrowScreenShowsTheLevelAsWideAsTheAuthoredOne) {
  // A point at the edge of the authored view stays at the edge of a 20:9 screen.
  const Vec2 authored{1080, 1920}, tall{1080, 2399};
  const HudLayout::Rects a = HudLayout::For(authored, {}, 5, 0), b = HudLayout::For(tall, {}, 5, 0);
  const LevelFraming::View va = LevelFraming::Opening({}, 52, authored, a);
  const LevelFraming::View vb = LevelFraming::Opening({}, 52, tall, b);
  EXPECT_GT(vb.EffectiveFov(), va.EffectiveFov());
  const Vec3 edge{5, 0, 0};
  EXPECT_NEAR(va.ToScreen(edge).x, vb.ToScreen(edge).x, 0.5f);
}

TEST(CameraLens, ShiftedAndWidenedViewsTurnScreenPointsBackIntoTheSameRays) {
  engine::Engine e;
  engine::Screen::Of(e).SetSize({1080, 2399});
  auto* cam = e.CreateObject("Main Camera")->AddComponent<engine::Camera>();
  cam->transform()->SetPosition({0, 12, -10.5f});
  cam->transform()->SetRotation(engine::Quat::LookRotation(Vec3{0, -12, 8.5f}));
  struct Case {
    float fit, shift;
  };
  for (Case c : {Case{0, 0}, Case{1080.0f / 1920, 0}, Case{1080.0f / 1920, 0.4f}, Case{0, -0.3f}}) {
    cam->fitAspect = c.fit;
    cam->lensShiftY = c.shift;
    // What the renderer draws (the projection matrix) and what input hits agree.
    const Vec3 world{1.5f, 0.5f, 2};
    const Vec3 s = cam->WorldToScreenPoint(world);
    engine::Mat4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix();
    const float* m = &clip.m[0][0];
    const float cx = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
    const float cy = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
    const float cw = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
    EXPECT_NEAR((cx / cw + 1) * 0.5f * 1080, s.x, 0.5f) << c.fit << " " << c.shift;
    EXPECT_NEAR((cy / cw + 1) * 0.5f * 2399, s.y, 0.5f) << c.fit << " " << c.shift;
    // A ray through that screen point passes through the world point.
    engine::Ray ray = cam->ScreenPointToRay(Vec2{s.x, s.y});
    const Vec3 to = world - ray.origin;
    const float along = to.x * ray.direction.x + to.y * ray.direction.y + to.z * ray.direction.z;
    const Vec3 miss = to - ray.direction * along;
    EXPECT_LT(miss.x * miss.x + miss.y * miss.y + miss.z * miss.z, 1e-4f)
        << c.fit << " " << c.shift;
  }
}
