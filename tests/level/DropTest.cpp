// Letting go of a card: low over its seat, over its own tray slot, over another card's slot
// while a wrong seat's figure still falls, and wrong seats once the last heart is going.
#include "camera/SwipeControls.hpp"
#include "level/worldicon.hpp"
#include "panels/PanelsFixture.hpp"
#include "platform/ui/Image.hpp"

using engine::HapticKind;

namespace {

class Drops : public PanelsFixture {
 protected:
  /// Zooms in with the wheel and pans the view up, as a player would, until the seats sit in
  /// the lower part of the screen where a dragged card shows its face instead of its figure.
  void BringTheSeatsLow() {
    // The level's pan bounds keep the view's middle over the seats; these drops are about a seat
    // as low on the screen as a tall, zoomed-in level can bring one, so the bounds are opened.
    lm().SwipeControls->minClamp = {-50, -50};
    lm().SwipeControls->maxClamp = {50, 50};
    for (int i = 0; i < 10; ++i) {
      input().AddScroll({0, 3});
      Frame();
    }
    // Short pans up until the seat is low, never past it.
    for (int i = 0; i < 20 && ScreenOf(Seat("s1")).y >= 860; ++i) {
      Press({540, 1700});
      MoveTo({540, 1600}, 10);
      Release();
      Wait(0.5f);
    }
    ASSERT_LT(ScreenOf(Seat("s1")).y, 880.0f);
    ASSERT_GT(ScreenOf(Seat("s1")).y, 500.0f);
  }
  /// Presses `card`, drags it to `to` and lets go there.
  void DragTo(DraggableObject* card, engine::Vec2 to) {
    ASSERT_NE(card, nullptr);
    Press(ScreenOf(card));
    MoveTo(to);
    Frame();
    Release();
  }
};

TEST_F(Drops, ACardLetGoLowOverItsSeatTakesItsFaceAlong) {
  Boot({});
  ASSERT_NO_FATAL_FAILURE(BringTheSeatsLow());
  DraggableObject* mia = Card("mia");
  DragTo(mia, ScreenOf(Seat("s1")));

  ASSERT_TRUE(mia->isCompleted);
  EXPECT_FALSE(mia->M_Visual->activeInHierarchy()) << "the face stays over the seated figure";
  EXPECT_EQ(mia->M_Visual->transform()->parent(), mia->OgParent.get());
  ASSERT_EQ(lm().AllCharacters.size(), 1u);
  EXPECT_TRUE(lm().AllCharacters[0]->Visual->activeInHierarchy());

  Place("leo", "s2");
  Place("ana", "s3");
  ASSERT_TRUE(lm().isGameWin);
  Wait(2.0f);
  ASSERT_TRUE(win().isEnabled);
  EXPECT_FALSE(mia->M_Visual->activeInHierarchy()) << "the face shows under the win panel";
}

TEST_F(Drops, ACardLetGoOverItsOwnSlotDecidesOnceAndStopsPulsingWhenPressed) {
  Boot({});
  Tap("LensPowerUp");
  Wait(1.0f);  // the view glides to mia's seat, then mia lights up
  DraggableObject* mia = Card("mia");
  ASSERT_TRUE(mia->isHighLighted);
  engine::Haptics::Of(*engine).TakePlayed();

  const engine::Vec2 slot = ScreenOf(mia);
  Press(slot);
  MoveTo({slot.x, 700});
  MoveTo(slot);
  Release();
  EXPECT_EQ(Played(HapticKind::kMediumImpact), 1) << "one return, one haptic";
  EXPECT_FALSE(mia->worldIcon);
  EXPECT_TRUE(mia->M_Visual->activeSelf());

  // Pressed, the card rests small; a pulse nobody can stop would keep growing it.
  Wait(0.3f);
  Press(ScreenOf(mia));
  Wait(0.6f);
  EXPECT_NEAR(mia->visual->transform()->localScale().x, 0.8f, 0.01f);
  Release();
}

TEST_F(Drops, AWrongSeatCostsItsHeartEvenWhenAnotherCardIsLetGoOnItsSlot) {
  Boot({});
  DraggableObject* mia = Card("mia");
  const engine::Vec2 miasSlot = ScreenOf(mia);
  Place("mia", "s2");  // mia belongs on s1
  DraggableObject* leo = Card("leo");
  Press(ScreenOf(leo));
  MoveTo({miasSlot.x, 700}, 6);
  MoveTo(miasSlot, 6);
  Release();  // 0.25 s after mia was let go
  EXPECT_TRUE(mia->worldIcon) << "mia's figure is still falling";

  Wait(0.7f);
  EXPECT_EQ(ui().HeartCount, 2);
  Wait(1.5f);
  EXPECT_EQ(ui().HeartCount, 2);
  for (DraggableObject* card : {mia, leo}) {
    EXPECT_FALSE(card->worldIcon);
    EXPECT_TRUE(card->M_Visual->activeInHierarchy());
    EXPECT_EQ(card->M_Visual->transform()->parent(), card->OgParent.get());
  }
  Place("mia", "s1");
  EXPECT_TRUE(mia->isCompleted) << "mia can be played again";
}

TEST_F(Drops, TwoQuickWrongSeatsOnTheLastHeartFailTheLevelOnceAndAWinLaterCountsFullHearts) {
  Boot({.level = 1, .coins = 250, .stars = 7});
  LoseAHeart();
  LoseAHeart();
  ASSERT_EQ(ui().HeartCount, 1);
  Place("mia", "s2");
  Place("leo", "s3");  // leo belongs on s2; both figures are falling
  // ana is held over a free wrong seat while the level fails, then let go.
  Press(ScreenOf(Card("ana")));
  MoveTo(ScreenOf(Seat("s1")));
  Wait(0.8f);
  Release();

  EXPECT_EQ(ui().HeartCount, 0);
  EXPECT_EQ(Logged("Level Fail"), 1);
  Wait(1.0f);
  EXPECT_EQ(ui().HeartCount, 0) << "hearts stop at nothing";
  EXPECT_EQ(Logged("Level Fail"), 1);
  EXPECT_FALSE(Card("ana")->worldIcon) << "a failed level takes no placement";
  EXPECT_EQ(ui().lifes[0]->picture, ui().DisabledHeart);

  Wait(1.5f);
  Tap("PlayOnButton");
  Wait(2.0f);
  ASSERT_EQ(ui().HeartCount, 3);
  Place("mia", "s1");
  Place("leo", "s2");
  Place("ana", "s3");
  ASSERT_TRUE(lm().isGameWin);
  Wait(2.0f);
  EXPECT_EQ(content->progress.stars->Value(), 10);
}

}  // namespace
