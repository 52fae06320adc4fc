// The lens and compass buttons: counts before coins, refusals, the compass countdown and pointer.
#include "camera/SwipeControls.hpp"
#include "panels/PanelsFixture.hpp"
#include "platform/ui/Image.hpp"

using engine::HapticKind;

// One lens and 40 coins allow two uses: the first takes the count, the second the 40 coins, and
// the third finds neither. The number of medium haptics tells an accepted tap from a refused one.
TEST_F(PanelsFixture, TheLensIsUsedFromTheCountThenFromCoinsThenRefused) {
  Boot({.level = 1, .coins = 40, .lenses = 1});
  DraggableObject* mia = Card("mia");
  Slots* s1 = Seat("s1");
  engine::Vec3 targetBefore = lm().controls->FollowTarget->position();

  Tap("LensPowerUp");
  EXPECT_EQ(content->progress.lensCount->Value(), 0);
  EXPECT_EQ(ui().LensCount, 0);
  EXPECT_EQ(coins(), 40);
  EXPECT_TRUE(lm().LensPowerinUse);
  EXPECT_EQ(Played(HapticKind::kMediumImpact), 1);
  EXPECT_TRUE(ui().LensCoinsHolder->activeSelf()) << "the price shows once no lens is left";
  EXPECT_FALSE(ui().LensCountHolder->activeSelf());

  // Within 0.1 s of that use the button is refused.
  Tap("LensPowerUp");
  EXPECT_EQ(coins(), 40);
  EXPECT_EQ(Played(HapticKind::kMediumImpact), 1);

  // The in-use flag is a short lock that ends here, while the highlights on the card and the seat
  // go on after it.
  Wait(0.1f);
  EXPECT_FALSE(lm().LensPowerinUse);
  EXPECT_TRUE(mia->isHighLighted);
  EXPECT_TRUE(s1->isHighlited);
  Wait(1.0f);
  engine::Vec3 target = lm().controls->FollowTarget->position();
  engine::Vec3 seat = s1->AirHoldPos->position();
  EXPECT_LT(std::abs(target.x - seat.x), std::abs(targetBefore.x - seat.x))
      << "the camera glided towards the seat";

  Tap("LensPowerUp");
  EXPECT_EQ(coins(), 0) << "no lens left: the price is charged";
  EXPECT_EQ(content->progress.lensCount->Value(), 0);
  // The default of -1 comes back when nothing is stored under the key, so even a stored balance of
  // 0 would fail here.
  EXPECT_EQ(engine::Prefs::Of(*engine).GetInt("Coins", -1), -1) << "purchases are not stored";
  // Outlasts the 0.1 s lock, so the next tap is refused for want of coins and not because the lens
  // is in use.
  Wait(0.2f);
  Tap("LensPowerUp");
  EXPECT_EQ(coins(), 0);
  EXPECT_FALSE(lm().LensPowerinUse);
  EXPECT_EQ(Played(HapticKind::kMediumImpact), 2) << "the refused use does nothing";
  Frame();
  EXPECT_EQ(ui().LensCoinsHolder->GetComponent<engine::Image>()->picture, ui().Deact_Lens);
}

TEST_F(PanelsFixture, TheCompassCountsDownAndFollowsTheFirstCardAsCardsArePlaced) {
  Boot({.level = 1, .compasses = 1});
  EXPECT_FLOAT_EQ(compass().Visual->localScale().x, 0.0f);
  Tap("CompassPowerUp");
  EXPECT_EQ(content->progress.compassCount->Value(), 0);
  EXPECT_TRUE(lm().CompassPowerInUse);
  EXPECT_TRUE(compass().isTrack);
  // Just under 75 s is cut down to whole seconds, 74 = 60 + 14. Rounding to the nearest second
  // would show 01:15.
  EXPECT_EQ(compass().TimerText->text, "01:14") << "75 s less one frame";
  EXPECT_FALSE(lm().controls->isDragLocked);
  EXPECT_EQ(compass().Target.get(), Seat("s1")->transform());
  EXPECT_TRUE(Card("mia")->isHighLighted);

  Wait(0.3f);
  EXPECT_FLOAT_EQ(compass().Visual->localScale().x, 1.0f);
  // 0.3 s of 75 s leaves 0.996 of the ring; the tolerance of 0.002 allows 0.15 s either way.
  EXPECT_NEAR(compass().TimerFill->fillAmount(), 1.0f - 0.3f / 75.0f, 0.002f);
  // The arrows look at the seat's place on the screen.
  engine::Vec3 p =
      engine::Camera::main(*engine)->WorldToScreenPoint(Seat("s1")->transform()->position());
  engine::Vec3 towards = (p - compass().inArrow->position()).Normalized();
  // For unit vectors a dot product above 0.999 means less than about 2.6 degrees between them.
  EXPECT_GT(engine::Dot(compass().inArrow->forward(), towards), 0.999f);
  EXPECT_GT(engine::Dot(compass().OutArrow->forward(), towards), 0.999f);

  // A second use while it runs is refused, and charges nothing.
  int before = coins();
  // The default 150 coins exceed the 60 that the time-out test sees charged, so this refusal is
  // not for lack of money.
  Tap("CompassPowerUp");
  EXPECT_EQ(coins(), before);

  Place("mia", "s1");
  Frame();
  EXPECT_EQ(compass().Target.get(), Seat("s2")->transform()) << "now leo's seat";
  EXPECT_TRUE(Card("leo")->isHighLighted);
}

TEST_F(PanelsFixture, AtTimeOutTheCompassClosesAndTheCardStopsPulsing) {
  LoadContent();
  // Set before Boot, whose own LoadContent call returns early once content is loaded and so keeps
  // this value.
  content->catalogue.compassTimer = 1.0f;
  Boot({.level = 1, .coins = 100, .compasses = 1});
  Tap("CompassPowerUp");
  DraggableObject* mia = Card("mia");
  Wait(0.5f);
  EXPECT_TRUE(mia->isHighLighted);
  EXPECT_NEAR(compass().TimerFill->fillAmount(), 0.5f, 0.05f) << "the ring drains linearly";
  Wait(0.6f);
  EXPECT_FALSE(compass().isTrack);
  EXPECT_FALSE(lm().CompassPowerInUse);
  EXPECT_FALSE(mia->isHighLighted);
  EXPECT_FALSE(mia->_tween);
  // Fill and time are back at full once it closes, ready for the next use, while the visual gets
  // 0.2 s more to shrink away.
  EXPECT_FLOAT_EQ(compass().TimerFill->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(compass().TimeRemaining, 1.0f);
  Wait(0.2f);
  EXPECT_FLOAT_EQ(compass().Visual->localScale().x, 0.0f);

  // The compass can be used again, from coins now.
  Tap("CompassPowerUp");
  // The first use took the only compass, so this one costs 60: 100 - 60 = 40.
  EXPECT_EQ(coins(), 40);
  EXPECT_TRUE(compass().isTrack);
}

// Before: with the tray empty both buttons charged and did nothing, and the compass stayed
// blocked for the rest of the level.
TEST_F(PanelsFixture, WithAnEmptyTrayTheLensAndCompassChargeNothingAndStartNothing) {
  // With no lens, one compass and 200 coins, a wrong charge would show for both buttons: the lens
  // would take coins, the compass its count.
  Boot({.level = 1, .coins = 200, .lenses = 0, .compasses = 1});
  Place("mia", "s1");
  Place("leo", "s2");
  Place("ana", "s3");
  ASSERT_TRUE(lm().Icons.empty());
  int medium = Played(HapticKind::kMediumImpact);

  Tap("LensPowerUp");
  Tap("CompassPowerUp");
  EXPECT_EQ(coins(), 200);
  EXPECT_EQ(content->progress.compassCount->Value(), 1);
  EXPECT_EQ(ui().CompassCount, 1);
  EXPECT_FALSE(lm().LensPowerinUse);
  EXPECT_FALSE(lm().CompassPowerInUse);
  EXPECT_FALSE(compass().isTrack);
  EXPECT_EQ(Played(HapticKind::kMediumImpact), medium);

  // Called directly, the level controller's power-ups start nothing either.
  lm().UseLensPower();
  lm().CompassPowerUp();
  EXPECT_FALSE(lm().LensPowerinUse);
  EXPECT_FALSE(lm().CompassPowerInUse);
}
