// Mistakes are seen where they happen, on screens of every shape: a figure dropped on a wrong seat
// tumbles beside that seat inside the 3D view, a lost heart's pieces stay on the screen, and the
// fail panel's hearts fly from and back to the display's hearts wherever the top bar is.
#include <cmath>
#include <string>

#include "camera/SwipeControls.hpp"
#include "level/worldicon.hpp"
#include "level_ui/DisplayLayout.hpp"
#include "panels/PanelsFixture.hpp"
#include "platform/UiParticleEffect.hpp"
#include "platform/ui/Image.hpp"

namespace {

struct FallCase {
  const char* name;
  engine::Vec2 screen;
  const char* who;
  const char* seat;           // a wrong seat for `who`
  bool seatAtTheTop = false;  // zoomed in, the view panned until the seat is at its top edge
};

void PrintTo(const FallCase& c, std::ostream* os) {
  *os << c.name;
}

class WrongSeatFall : public PanelsFixture, public ::testing::WithParamInterface<FallCase> {
 protected:
  /// The part of the screen the display leaves to the 3D view.
  engine::Rect View() {
    auto layouts = engine->FindObjectsOfType<DisplayLayout>();
    return layouts.empty() ? engine::Rect{} : layouts.front()->rects().view;
  }
  /// Where the main camera shows a world point (logical pixels).
  engine::Vec2 OnScreen(engine::Vec3 p) {
    engine::Vec3 s = engine::Camera::main(*engine)->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  /// Zooms in with the wheel and drags the view until `seat` stands at the top of the view.
  void BringTheSeatToTheTop(Slots* seat) {
    lm().SwipeControls->minClamp = {-50, -50};
    lm().SwipeControls->maxClamp = {50, 50};
    for (int i = 0; i < 10; ++i) {
      input().AddScroll({0, 3});
      Frame();
    }
    const engine::Rect view = View();
    for (int i = 0; i < 30 && ScreenOf(seat).y < view.yMax() - 200; ++i) {
      Press({540, view.y + 300});
      MoveTo({540, view.y + 380}, 8);
      Release();
      Wait(0.4f);
    }
    ASSERT_GT(ScreenOf(seat).y, view.yMax() - 240);
    ASSERT_LT(ScreenOf(seat).y, view.yMax());
  }
};

}  // namespace

TEST_P(WrongSeatFall, TheFigureTumblesBesideTheSeatInsideTheView) {
  const FallCase& c = GetParam();
  Boot({.level = 1, .screen = c.screen});
  Slots* seat = Seat(c.seat);
  if (c.seatAtTheTop) {
    ASSERT_NO_FATAL_FAILURE(BringTheSeatToTheTop(seat));
  }
  const engine::Vec2 seatAt = ScreenOf(seat);
  DraggableObject* card = Card(c.who);
  Drag(card, seatAt);
  ASSERT_TRUE(card->worldIcon) << "the figure falls";
  worldicon* figure = card->worldIcon->GetComponent<worldicon>();
  engine::Transform* body = figure->Visual->transform();

  // Frame by frame until the figure has shrunk away: from a third of the 0.85 s fall on (it
  // starts where it hovered under the finger, which may be over the view's edge), its feet and
  // its head stay in the view.
  constexpr int kSettled = 17;
  const engine::Rect view = View();
  engine::Vec2 landed{};
  int outside = 0, frame = 0;
  engine::Ref<engine::SceneObject> falling = card->worldIcon;
  while (falling && ui().HeartCount == 3) {
    Frame();
    if (!falling) break;
    for (engine::Vec3 p : {body->position(), body->position() + engine::Vec3{0, 1.8f, 0}})
      if (frame >= kSettled && !view.Contains(OnScreen(p))) ++outside;
    ++frame;
    landed = OnScreen(body->position());
  }
  EXPECT_EQ(ui().HeartCount, 2) << "the fall ends by taking its heart";
  EXPECT_EQ(outside, 0) << "frames with the figure outside the view " << view.x << ", " << view.y
                        << ", " << view.width << " x " << view.height;
  // Beside the seat, in front of it (lower on the screen), not on it and not across the room.
  const float apart = std::sqrt((landed - seatAt).SqrLength());
  EXPECT_GT(apart, 30.0f) << "on the seat itself";
  EXPECT_LT(apart, 0.3f * view.height) << "far from the seat";
  EXPECT_LT(landed.y, seatAt.y + 10) << "behind the seat";
  EXPECT_TRUE(WaitUntil([&] { return !falling; }, 2.0f)) << "the fallen figure goes";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WrongSeatFall,
    ::testing::Values(FallCase{"TheMiddleSeatOnAReferenceScreen", {1080, 1920}, "mia", "s2"},
                      FallCase{"TheRightSeatOnA20To9Phone", {1080, 2400}, "mia", "s3"},
                      FallCase{"TheLeftSeatOnA20To9Phone", {1080, 2400}, "leo", "s1"},
                      FallCase{"TheRightSeatOnATablet", {1334, 1920}, "mia", "s3"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

class ScreenShapes : public PanelsFixture, public ::testing::WithParamInterface<engine::Vec2> {};

std::string ShapeName(const ::testing::TestParamInfo<engine::Vec2>& info) {
  return std::to_string(static_cast<int>(info.param.x)) + "x" +
         std::to_string(static_cast<int>(info.param.y));
}

}  // namespace

TEST_P(ScreenShapes, ALostHeartBreaksIntoPiecesThatStayOnTheScreen) {
  Boot({.level = 1, .screen = GetParam()});
  const engine::Vec2 size = engine::Screen::Of(*engine).size();
  int pieces = 0, offScreen = 0;
  onFrame = [&] {
    for (auto& burst : ui().HeartParticles)
      for (const auto& p : burst->particles()) {
        ++pieces;
        const float r = p.size * 0.5f;
        if (p.position.x < r || p.position.x > size.x - r || p.position.y < r ||
            p.position.y > size.y - r)
          ++offScreen;
      }
  };
  FailTheLevel();
  Wait(1.0f);
  EXPECT_GT(pieces, 0) << "the hearts break";
  EXPECT_EQ(offScreen, 0) << "piece-frames off the screen, of " << pieces;
}

TEST_P(ScreenShapes, TheFailPanelsHeartsLeaveAndComeBackOverTheDisplaysHearts) {
  Boot({.level = 1, .coins = 250, .screen = GetParam()});
  engine::Transform* hearts = fail().HeartsContainer.get();
  engine::Transform* middleHeart = ui().lifes[1]->transform();
  bool wasShown = false;
  float leftFrom = -1, cameBackTo = -1;
  onFrame = [&] {
    const bool shown = hearts->gameObject()->activeInHierarchy();
    const float off = engine::Distance(hearts->position(), middleHeart->position());
    if (shown && !wasShown && leftFrom < 0) leftFrom = off;
    if (shown) cameBackTo = off;
    wasShown = shown;
  };
  FailTheLevel();
  Wait(3.2f);
  ASSERT_GE(leftFrom, 0) << "the hearts flew in";
  EXPECT_LT(leftFrom, 1.0f) << "they left from away from the display's hearts";
  Tap("PlayOnButton");
  Wait(2.2f);
  ASSERT_FALSE(lm().isGameFail) << "play resumed";
  EXPECT_LT(cameBackTo, 5.0f) << "they flew back to away from the display's hearts";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(engine::Vec2{1080, 1920}, engine::Vec2{1080, 2400},
                                           engine::Vec2{1334, 1920}),
                         ShapeName);
