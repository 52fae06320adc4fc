// The fail panel: the hearts fly in, play-on is offered when the coins cover it, and play-on
// refills the hearts and resumes the level.
#include "panels/PanelsFixture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

using engine::HapticKind;

namespace {

struct OfferCase {
  const char* name;
  int coins;
  bool offered;
};

class FailureWithCoins : public PanelsFixture, public ::testing::WithParamInterface<OfferCase> {};

}  // namespace

TEST_P(FailureWithCoins, OffersPlayOnOnlyWhenTheCoinsCoverIt) {
  const OfferCase& c = GetParam();
  Boot({.level = 1, .coins = c.coins});
  const engine::Vec3 retryAt = fail().Button1->position();
  FailTheLevel();
  ASSERT_TRUE(lm().isGameFail);
  EXPECT_FALSE(fail().CanvasGroup->gameObject()->activeSelf());

  // 0.5 s later the panel's empty hearts leave the display's hearts, which are hidden.
  Wait(0.6f);
  EXPECT_TRUE(fail().isEnabled);
  EXPECT_TRUE(fail().HeartsContainer->gameObject()->activeSelf());
  for (auto& heart : ui().lifes)
    EXPECT_FALSE(heart->gameObject()->activeSelf());
  for (auto& heart : fail().HeartsImages)
    EXPECT_EQ(heart->picture, fail().DisabledHeart);

  // The flight ends after 1 s with a heavy haptic, at 1.5 times the size, over the panel.
  Wait(1.0f);
  EXPECT_EQ(Played(HapticKind::kHeavyImpact), 1);
  EXPECT_NEAR(fail().HeartsContainer->localScale().x, 1.5f, 1e-4f);
  EXPECT_LT(
      engine::Distance(fail().HeartsContainer->position(), fail().TargetTransform->position()),
      0.01f);
  EXPECT_TRUE(fail().CanvasGroup->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(fail().Button1->localScale().x, 0.0f);

  Wait(1.6f);
  EXPECT_FLOAT_EQ(fail().CanvasGroup->alpha, 1.0f);
  if (c.offered) {
    EXPECT_GE(fail().Button1->localScale().x, 1.0f);
    EXPECT_GE(fail().Button2->localScale().x, 1.0f);
    EXPECT_TRUE(fail().loopRunning()) << "play-on pulses";
    EXPECT_FLOAT_EQ(fail().Button1->position().x, retryAt.x);
    float low = 2, high = 0;
    for (int i = 0; i < 60; ++i) {
      Frame();
      low = std::min(low, fail().Button2->localScale().x);
      high = std::max(high, fail().Button2->localScale().x);
    }
    EXPECT_LT(low, 1.05f);
    EXPECT_GT(high, 1.05f);
  } else {
    EXPECT_FLOAT_EQ(fail().Button2->localScale().x, 0.0f) << "no play-on";
    EXPECT_FALSE(fail().loopRunning());
    EXPECT_FLOAT_EQ(fail().Button1->position().x, retryAt.x + 185) << "retry takes the middle";
    float low = 2, high = 0;
    for (int i = 0; i < 60; ++i) {
      Frame();
      low = std::min(low, fail().Button1->localScale().x);
      high = std::max(high, fail().Button1->localScale().x);
    }
    EXPECT_LT(low, 1.05f);
    EXPECT_GT(high, 1.05f) << "retry pulses";
    // Tapping where play-on would be buys nothing.
    Tap(ScreenOf(fail().Button2.get()));
    Wait(0.5f);
    EXPECT_EQ(coins(), c.coins);
    EXPECT_TRUE(lm().isGameFail);
  }
}

INSTANTIATE_TEST_SUITE_P(PlayOnPrice, FailureWithCoins,
                         ::testing::Values(OfferCase{"Enough", 100, true},
                                           OfferCase{"OneShort", 99, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelsFixture, PlayOnRefillsTheHeartsReturnsTheCardsAndTheLevelCanStillBeWon) {
  Boot({.level = 1, .coins = 250});
  Place("leo", "s2");  // one right placement, kept through the play-on
  FailTheLevel("s3");
  Wait(3.2f);
  ASSERT_GE(fail().Button2->localScale().x, 1.0f);

  Tap("PlayOnButton");
  EXPECT_EQ(coins(), 150);
  EXPECT_EQ(engine::Prefs::Of(*engine).GetInt("Coins", -1), 150);
  EXPECT_FALSE(fail().isEnabled);
  // The hearts fill up one by one, 0.2 s apart.
  Wait(0.25f);
  EXPECT_EQ(fail().HeartsImages[0]->picture, fail().ActiveHeart);
  EXPECT_EQ(fail().HeartsImages[2]->picture, fail().DisabledHeart);
  Wait(0.4f);
  EXPECT_EQ(fail().HeartsImages[2]->picture, fail().ActiveHeart);
  // The body goes first; the display's hearts come back only when the flight home has ended.
  Wait(0.3f);
  EXPECT_FALSE(fail().CanvasGroup->gameObject()->activeSelf());
  EXPECT_TRUE(fail().HeartsContainer->gameObject()->activeSelf());
  EXPECT_FALSE(ui().lifes[0]->gameObject()->activeSelf());
  EXPECT_TRUE(lm().isGameFail);
  Wait(1.0f);
  EXPECT_FALSE(fail().HeartsContainer->gameObject()->activeSelf());
  for (auto& heart : ui().lifes) {
    EXPECT_TRUE(heart->gameObject()->activeSelf());
    EXPECT_EQ(heart->picture, ui().ActiveHeart);
  }
  EXPECT_EQ(ui().HeartCount, 3);
  EXPECT_FALSE(lm().isGameFail);
  EXPECT_TRUE(lm().CanSelectIcons);
  EXPECT_FALSE(fail().loopRunning());
  ASSERT_EQ(lm().Icons.size(), 2u);
  for (auto& card : lm().Icons) {
    EXPECT_FALSE(card->worldIcon) << "every unplaced card is back in the tray";
    EXPECT_TRUE(card->M_Visual->activeSelf());
  }
  EXPECT_TRUE(Seat("s2")->itemplaced) << "placements are kept";

  Place("mia", "s1");
  Place("ana", "s3");
  EXPECT_TRUE(lm().isGameWin);
}

TEST_F(PanelsFixture, ASecondFailureAfterAPlayOnOpensThePanelAgainWithEmptyHearts) {
  Boot({.level = 1, .coins = 250});
  FailTheLevel();
  Wait(3.2f);
  Tap("PlayOnButton");
  Wait(2.0f);
  ASSERT_EQ(ui().HeartCount, 3);
  // A second press during the same play-on buys nothing.
  ui().PlayOnButton();
  EXPECT_EQ(coins(), 150);

  FailTheLevel();
  Wait(0.6f);
  EXPECT_TRUE(fail().isEnabled);
  for (auto& heart : fail().HeartsImages)
    EXPECT_EQ(heart->picture, fail().DisabledHeart);
  EXPECT_FLOAT_EQ(fail().Button1->localScale().x, 0.0f);
  Wait(2.6f);
  EXPECT_GE(fail().Button2->localScale().x, 1.0f);
  EXPECT_TRUE(fail().loopRunning());
  Tap("PlayOnButton");
  EXPECT_EQ(coins(), 50) << "a second play-on";
  Wait(2.0f);
  EXPECT_EQ(ui().HeartCount, 3);
  EXPECT_FALSE(lm().isGameFail);
}

TEST_F(PanelsFixture, PlayOnWithoutEnoughCoinsIsAHeavyHapticAndNothingElse) {
  Boot({.level = 1, .coins = 100});
  FailTheLevel();
  Wait(3.2f);
  content->progress.coins->SetValue(60);  // spent elsewhere while the panel was open
  int heavy = Played(HapticKind::kHeavyImpact);
  Tap("PlayOnButton");
  EXPECT_EQ(Played(HapticKind::kHeavyImpact), heavy + 1);
  EXPECT_EQ(coins(), 60);
  Wait(2.0f);
  EXPECT_TRUE(fail().isEnabled);
  EXPECT_TRUE(lm().isGameFail);
}

// Play-on names itself and its price, not only a coin and a number.
TEST_F(PanelsFixture, ThePlayOnButtonSaysPlayOnWithItsPrice) {
  Boot({.level = 1});
  FailTheLevel();
  Wait(2.6f);
  engine::SceneObject* playOn = fail().Button2->gameObject();
  std::vector<std::string> words;
  for (engine::Text* t : playOn->GetComponentsInChildren<engine::Text>())
    if (!t->text.empty()) words.push_back(t->text);
  EXPECT_EQ(words, (std::vector<std::string>{"Play on", std::to_string(lm().PlayOnValue)}));
}

// At 100 px the button picture's sides showed as grey ticks at mid-height, between its corners;
// Home keeps the height of the two buttons above it.
TEST_F(PanelsFixture, TheFailPanelHomeButtonIsAsTallAsRetryAndPlayOn) {
  Boot({.level = 1});
  FailTheLevel();
  Wait(2.6f);
  engine::SceneObject* home = nullptr;
  for (engine::Button* b : fail().gameObject()->GetComponentsInChildren<engine::Button>())
    if (b->gameObject()->name() == "LoadHomePage") home = b->gameObject();
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->activeInHierarchy());
  auto height = [](engine::SceneObject* o) { return o->GetComponent<engine::UiRect>()->size.y; };
  EXPECT_EQ(height(home), height(fail().Button1->gameObject()));
  EXPECT_EQ(height(home), height(fail().Button2->gameObject()));
}
