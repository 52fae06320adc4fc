// Presses land: on every screen of the game, on phones of three shapes, each button the player
// sees takes a tap anywhere on its picture, and a panel that is still growing when the finger
// comes down does not swallow the tap.
#include <string>
#include <vector>

#include "game/GameFixture.hpp"
#include "platform/Screen.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Image.hpp"

namespace {

struct Shape {
  const char* name;
  engine::Vec2 size;
};

void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.name;
}

class PressesLand : public GameFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  /// A returning player on pack 1 level 5, on a screen of the case's shape.
  void BootReturning() {
    ASSERT_NO_FATAL_FAILURE(Boot([this] {
      engine::Screen::Of(*engine).SetSize(GetParam().size);
      save().SaveBool("DataTutorialDone", true);
      save().SaveInt("DataCurrentLevel", 4);
      save().SaveInt("DataPack1LastPlayed", 5);
      save().SaveInt("DataStars", 12);
      save().SaveInt("DataCoins", 300);
      for (int i = 1; i <= 4; ++i)
        save().SaveBool("DataTutorialStep" + std::to_string(i), true);
      prefs().SetInt("Tut", 1);
    }));
    Wait(2.0f);
  }

  /// Drops the tray's first card on a seat that is not its own and waits for the fall to end.
  void LoseAHeart() {
    DraggableObject* card = nullptr;
    for (const auto& c : lm().Icons)
      if (c && c->can_Be_Selected) {
        card = c.get();
        break;
      }
    ASSERT_NE(card, nullptr);
    Slots* wrong = nullptr;
    for (auto* seat : engine->FindObjectsOfType<Slots>())
      if (seat != card->CorrectSlot.get() && !seat->itemplaced && seat->colEnabled()) wrong = seat;
    ASSERT_NE(wrong, nullptr);
    Press(ScreenOf(card));
    MoveTo(ScreenOf(wrong));
    Wait(0.1f);
    Release();
    Wait(2.3f);
  }

  static bool IsIn(const engine::SceneObject* o, const engine::SceneObject* root) {
    for (const engine::Transform* t = o->transform(); t; t = t->parent())
      if (t->gameObject() == root) return true;
    return false;
  }

  /// Whether a graphic shows anything: a picture or a text, not fully transparent.
  static bool Seen(const engine::Graphic* g) {
    if (!g || g->color.a <= 0.01f || engine::CanvasGroup::EffectiveAlpha(g->gameObject()) <= 0.01f)
      return false;
    if (auto* img = dynamic_cast<const engine::Image*>(g)) return !img->picture.empty();
    return true;
  }

  /// Every point of a grid over each picture drawn by every button on screen that a tap there
  /// would not reach the button, as "name at x, y (top hit: other)".
  std::vector<std::string> MissedPresses() {
    std::vector<std::string> missed;
    const engine::Vec2 screen = engine::Screen::Of(*engine).size();
    auto& events = engine::EventSystem::Of(*engine);
    for (auto* button : engine->FindObjectsOfType<engine::Button>()) {
      engine::SceneObject* o = button->gameObject();
      if (!o->activeInHierarchy() || !FullyOpen(o) || !button->IsInteractable()) continue;
      if (o->transform()->lossyScale().x < 0.999f) continue;
      for (auto* img : o->GetComponentsInChildren<engine::Image>()) {
        if (img->picture.empty() || img->color.a <= 0 ||
            engine::CanvasGroup::EffectiveAlpha(img->gameObject()) <= 0)
          continue;
        const engine::Rect r = img->rect()->ScreenRect();
        for (int i = 1; i < 6; ++i)
          for (int j = 1; j < 6; ++j) {
            const engine::Vec2 p{r.x + r.width * i / 6, r.y + r.height * j / 6};
            if (!engine::Rect{0, 0, screen.x, screen.y}.Contains(p)) continue;
            auto hits = events.RaycastAll(p);
            if (!hits.empty() && IsIn(hits.front().object, o)) continue;
            // Something the player sees drawn over the button there (an open panel) is what the
            // tap is for; only what cannot be seen must not take it.
            if (!hits.empty() && Seen(hits.front().graphic)) continue;
            missed.push_back(o->name() + " at " + std::to_string(static_cast<int>(p.x)) + ", " +
                             std::to_string(static_cast<int>(p.y)) + " (top hit: " +
                             (hits.empty() ? std::string("nothing") : hits.front().object->name()) +
                             ")");
          }
      }
    }
    return missed;
  }
  void ExpectEveryPressLands(const char* where) {
    std::vector<std::string> missed = MissedPresses();
    std::string all;
    for (size_t i = 0; i < missed.size() && i < 12; ++i)
      all += "\n  " + missed[i];
    EXPECT_TRUE(missed.empty()) << where << ": " << missed.size() << " presses miss:" << all;
  }
};

}  // namespace

TEST_P(PressesLand, EveryDrawnButtonTakesATapAnywhereOnItsPicture) {
  ASSERT_NO_FATAL_FAILURE(BootReturning());
  ExpectEveryPressLands("the home screen");
  ASSERT_TRUE(TapButton("EnableSettings"));
  Wait(1.0f);
  ExpectEveryPressLands("the home screen's settings");
  ASSERT_TRUE(TapButton("disableSettings"));
  Wait(0.5f);

  ASSERT_TRUE(TapButton("loadscene"));
  ASSERT_TRUE(WaitForSceneLoad(2.0f));
  ExpectEveryPressLands("a level");
  ASSERT_TRUE(TapButton("EnableSettings"));
  Wait(1.0f);
  ExpectEveryPressLands("the level's settings");
  ASSERT_TRUE(TapButton("disableSettings"));
  Wait(0.5f);

  for (int i = 0; i < 3; ++i)
    ASSERT_NO_FATAL_FAILURE(LoseAHeart());
  ASSERT_TRUE(lm().isGameFail);
  ASSERT_TRUE(WaitUntil([&] { return Named("RetryButton") && FullyOpen(Named("RetryButton")); }));
  Wait(1.0f);
  ExpectEveryPressLands("the fail panel");
  ASSERT_TRUE(TapButton("RetryButton"));
  ASSERT_TRUE(WaitForSceneLoad(2.0f));

  WinWithKeyC();
  ASSERT_TRUE(WaitUntil([&] { return Named("NextButton") && FullyOpen(Named("NextButton")); }));
  Wait(1.5f);
  ExpectEveryPressLands("the win panel");
}

INSTANTIATE_TEST_SUITE_P(Phones, PressesLand,
                         ::testing::Values(Shape{"Phone360x800", {1080, 2400}},
                                           Shape{"Phone412x915", {1080, 2399}},
                                           Shape{"Tablet820x1180", {1334, 1920}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PressesLand, TheSettingsPanelGrowingUnderTheFingerTakesTheFirstTapOnHome) {
  ASSERT_NO_FATAL_FAILURE(BootReturning());
  ASSERT_TRUE(TapButton("loadscene"));
  ASSERT_TRUE(WaitForSceneLoad(2.0f));
  ASSERT_TRUE(TapButton("EnableSettings"));
  // The panel fades in for 0.2 s, then grows for 0.25 s. Where Home will stand once grown:
  engine::SceneObject* home = Named("HomeButton");
  ASSERT_NE(home, nullptr);
  engine::Transform* body = home->transform()->parent();
  // Most of the way grown, Home is still short of where the finger comes down.
  Wait(0.37f);
  const float grown = body->localScale().x;
  ASSERT_GT(grown, 0.4f);
  ASSERT_LT(grown, 0.9f);
  const engine::Vec3 c = body->position(), h = home->transform()->position();
  const engine::Vec2 finger{c.x + (h.x - c.x) / grown, c.y + (h.y - c.y) / grown};
  auto under = engine::EventSystem::Of(*engine).RaycastAll(finger);
  ASSERT_TRUE(under.empty() || !IsIn(under.front().object, home))
      << "the finger would be on Home already";
  Press(finger);
  Wait(0.1f);
  Release();
  EXPECT_TRUE(WaitForSceneLoad(0.5f)) << "the tap on Home was swallowed";
  EXPECT_EQ(Scene(), 0);
}
