// The home screen's pack list and pack cards on the shipped catalogue.
#include <string>

#include "game/GameFixture.hpp"
#include "home/InfoPanel.hpp"
#include "home/LevelIcon.hpp"
#include "home/LevelLoader.hpp"
#include "level_ui/Uicontoller.hpp"
#include "platform/Animator.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"
#include "scenes/SceneContoller.hpp"

namespace {

// BootHome caches a pointer into the home scene that is live at that moment. A test that leaves
// the home screen and comes back must look `loader` up again, as the whole-pack test does twice.
class PackList : public GameFixture {
 protected:
  // A returning player; `before` adds to what the save holds.
  void BootHome(std::function<void()> before = nullptr) {
    // The two tutorial entries are written first, so `before` may overwrite them. The ASSERT
    // macros in a helper only return from the helper itself, which is why each caller wraps
    // BootHome in ASSERT_NO_FATAL_FAILURE; without that a test would go on with a null loader.
    ASSERT_NO_FATAL_FAILURE(Boot([this, before] {
      prefs().SetInt("Tut", 1);
      save().SaveBool("DataTutorialDone", true);
      if (before) before();
    }));
    // The celebration test subtracts this 0.8 s from its three seconds, so change the two
    // together.
    Wait(0.8f);
    ASSERT_EQ(Scene(), 0);
    loader = engine->FindObjectOfType<LevelLoader>();
    ASSERT_NE(loader, nullptr);
  }
  // The index is zero-based while the save keys count from one: CardAt(1) is the card fed by the
  // "DataPack2..." entries. A missing card makes at() throw, which fails the test rather than
  // reading past the list.
  LevelIcon* CardAt(size_t i) { return loader->Alllevelicons.at(i).get(); }
  // An unset reference counts as not shown, so a negative check also passes when the object was
  // never assigned.
  bool Shows(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }

  LevelLoader* loader = nullptr;
};

TEST_F(PackList, APlayerInAnotherPackSeesTheHomeScreenEvenBeforeTheTutorial) {
  // Boot is called directly because BootHome would mark the tutorial as done, and this case needs
  // it still open. The stored world alone has to keep the player on the home screen.
  ASSERT_NO_FATAL_FAILURE(Boot([this] { save().SaveInt("DataCurrentWorld", 2); }));
  Frame();
  EXPECT_EQ(Logged("Rerouted Scene Loaded "), 0);
  EXPECT_EQ(Scene(), 0);
  EXPECT_EQ(SceneContoller::Instance->TransitionAnimator->currentStateName(), "Reveal");
}

// Unlocking only the second pack moves the selection to index 1 and leaves the third card locked.
// Its stored level 4 reaches two texts in different forms: "Level 4" under the list and "Level-4"
// on the card.
TEST_F(PackList, TheLastUnlockedPackIsSelectedAndShowsItsLevel) {
  ASSERT_NO_FATAL_FAILURE(BootHome([this] {
    save().SaveBool("DataPack2Unlocked", true);
    save().SaveInt("DataPack2LastPlayed", 4);
  }));
  EXPECT_EQ(loader->Alllevelicons.size(), content->catalogue.AllPacks.size());
  EXPECT_EQ(loader->SelectedIcon.get(), CardAt(1));
  EXPECT_EQ(loader->CurrentLevelText->text, "Level 4");
  EXPECT_EQ(CardAt(1)->LastPlayedLevelText->text, "Level-4");
  EXPECT_TRUE(Shows(CardAt(2)->Lock));
  EXPECT_FALSE(Shows(CardAt(2)->CompletedText));
}

// `lastPlayed` is the stored number counting from 1, `levelValue` the zero-based value the game
// should hold after Play. So 4 gives 3, while 0 is held at 0 and 11 is held at 9, the last of ten
// levels.
struct Resume {
  int lastPlayed;
  int levelValue;
};
class PackResume : public PackList, public ::testing::WithParamInterface<Resume> {};

TEST_P(PackResume, PlayResumesThePackAtItsLastPlayedLevel) {
  const Resume r = GetParam();
  ASSERT_NO_FATAL_FAILURE(
      BootHome([this, r] { save().SaveInt("DataPack1LastPlayed", r.lastPlayed); }));
  ASSERT_TRUE(TapButton("loadscene"));
  EXPECT_EQ(Logged("Play Button Pressed"), 1);
  // The value is read straight after the tap, without waiting for a scene load: Play must have set
  // the level by the time it asks for the scene.
  EXPECT_EQ(pv().currentLevel->Value(), r.levelValue);
  EXPECT_EQ(Logged("Load Scene Called for index :: 1"), 1);
}

INSTANTIATE_TEST_SUITE_P(LastPlayed, PackResume,
                         // The first pack has 10 levels: at 10 (an older save's finished
                         // pack, too) its last level is still to play; 11 is finished, and Play
                         // replays that last level rather than leaving the pack.
                         ::testing::Values(Resume{1, 0}, Resume{4, 3}, Resume{0, 0}, Resume{10, 9},
                                           Resume{11, 9}),
                         [](const ::testing::TestParamInfo<Resume>& i) {
                           // GoogleTest needs a unique name for each case, so two cases must not
                           // share a `lastPlayed`.
                           return "LastPlayed" + std::to_string(i.param.lastPlayed);
                         });

// `cardText` is what the card itself shows and `playText` what the label under the list shows.
// `completed` also decides whether a tap on the card may start the pack.
struct CardCase {
  int lastPlayed;
  bool completed;
  const char* cardText;
  const char* playText;
};
class PackCardCompleted : public PackList, public ::testing::WithParamInterface<CardCase> {};

// A pack is completed only one past its last level (10 in the first pack): at 10 that level is
// still to play. The numbers shown never pass the pack's last level.
TEST_P(PackCardCompleted, OnlyOncePastTheLastLevel) {
  const CardCase c = GetParam();
  ASSERT_NO_FATAL_FAILURE(
      BootHome([this, c] { save().SaveInt("DataPack1LastPlayed", c.lastPlayed); }));
  // The cases 9, 10 and 11 are chosen around a pack of ten levels. If the catalogue changes that
  // size, the test stops here instead of failing on texts that no longer apply.
  ASSERT_EQ(content->catalogue.AllPacks[0].LevelsList.size(), 10u);
  EXPECT_EQ(CardAt(0)->isPackCompleted, c.completed);
  EXPECT_EQ(Shows(CardAt(0)->CompletedText), c.completed);
  EXPECT_EQ(CardAt(0)->LastPlayedLevelText->text, c.cardText);
  EXPECT_EQ(loader->CurrentLevelText->text, c.playText);
  Tap(ScreenOf(CardAt(0)->gameObject()));
  // An open card starts its pack between 0.1 and 0.2 s after the tap, as the release tween test
  // shows. Waiting 0.3 s therefore makes a count of 0 mean that the completed card refused, not
  // that it was still about to start.
  Wait(0.3f);
  EXPECT_EQ(Logged("Play Button Pressed"), c.completed ? 0 : 1);
}

// With ten levels, 9 and 10 leave the card open and show their own number. 11 is past the end, so
// the card is completed and both texts stay at 10.
INSTANTIATE_TEST_SUITE_P(LastPlayed, PackCardCompleted,
                         ::testing::Values(CardCase{9, false, "Level-9", "Level 9"},
                                           CardCase{10, false, "Level-10", "Level 10"},
                                           CardCase{11, true, "Level-10", "Level 10"}),
                         [](const ::testing::TestParamInfo<CardCase>& i) {
                           return "LastPlayed" + std::to_string(i.param.lastPlayed);
                         });

// Plays the first pack from its first level to its end through real scene loads, visiting the home
// screen once with only the last level left and once with the pack finished.
TEST_F(PackList, WinningAllButTheLastLevelLeavesThePackOpenAtItsLastLevelWhichCompletesIt) {
  // The second pack is already unlocked (with stars), so the end of the first goes home.
  ASSERT_NO_FATAL_FAILURE(BootHome([this] { save().SaveBool("DataPack2Unlocked", true); }));
  const int n = static_cast<int>(content->catalogue.AllPacks[0].LevelsList.size());
  // The card is tapped instead of the Play button because the unlocked second pack is the selected
  // one, and Play would start that pack.
  Tap(ScreenOf(CardAt(0)->gameObject()));
  ASSERT_TRUE(WaitForSceneLoad());
  ASSERT_EQ(Scene(), 1);
  for (int level = 0; level < n - 1; ++level) {
    SCOPED_TRACE("level value " + std::to_string(level));
    // Checks that each Next moved on by exactly one level before the next win is sent.
    ASSERT_EQ(pv().currentLevel->Value(), level);
    // A loaded scene is not taken as a ready level: the win is sent only after Icons has been
    // filled.
    ASSERT_TRUE(WaitUntil([&] { return !lm().Icons.empty(); }));
    WinWithKeyC();
    ASSERT_NO_FATAL_FAILURE(NextAndLoad());
  }
  // Winning level value v stores v + 2, the one-based number of the level after it. The loop's
  // last win is at value 8 in a ten-level pack, which stores 10, still inside the pack.
  EXPECT_EQ(Int("Pack1LastPlayed")->Value(), n);

  // Home from the last level, unplayed: the card is open and starts that level.
  ASSERT_TRUE(TapButton("EnableSettings"));
  ASSERT_TRUE(TapButton("HomeButton"));
  ASSERT_TRUE(WaitForSceneLoad());
  ASSERT_EQ(Scene(), 0);
  // The home scene was loaded anew, so the loader found by BootHome belongs to the earlier one and
  // must not be used.
  loader = engine->FindObjectOfType<LevelLoader>();
  ASSERT_NE(loader, nullptr);
  EXPECT_FALSE(CardAt(0)->isPackCompleted);
  EXPECT_FALSE(Shows(CardAt(0)->CompletedText));
  EXPECT_EQ(CardAt(0)->LastPlayedLevelText->text, "Level-" + std::to_string(n));
  // Log counts run through the whole test and already include the first card tap, so later checks
  // compare with this base instead of with 1.
  const int plays = Logged("Play Button Pressed");
  Tap(ScreenOf(CardAt(0)->gameObject()));
  ASSERT_TRUE(WaitForSceneLoad());
  ASSERT_EQ(Scene(), 1);
  EXPECT_EQ(Logged("Play Button Pressed"), plays + 1);
  EXPECT_EQ(pv().currentLevel->Value(), n - 1);
  EXPECT_EQ(lm().Uicontoller->LevelNoText->text, "Level " + std::to_string(n));

  // Winning it finishes the pack: home, with the card completed and no longer starting.
  ASSERT_TRUE(WaitUntil([&] { return !lm().Icons.empty(); }));
  WinWithKeyC();
  // The number is stored at the win itself, before Next is pressed. One past the last level, 11
  // for ten levels, is what marks the pack as finished.
  EXPECT_EQ(Int("Pack1LastPlayed")->Value(), n + 1);
  ASSERT_NO_FATAL_FAILURE(NextAndLoad());
  // After the last level Next leads to the home screen, where the earlier ones led to another
  // level.
  ASSERT_EQ(Scene(), 0);
  loader = engine->FindObjectOfType<LevelLoader>();
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(CardAt(0)->isPackCompleted);
  EXPECT_TRUE(Shows(CardAt(0)->CompletedText));
  EXPECT_EQ(CardAt(0)->LastPlayedLevelText->text, "Level-" + std::to_string(n));
  Tap(ScreenOf(CardAt(0)->gameObject()));
  Wait(0.3f);
  // The count has not moved since the last level was started, so this tap on the completed card
  // did nothing.
  EXPECT_EQ(Logged("Play Button Pressed"), plays + 1);
}

// Three cards fill the list; the top of the fourth shows below them, so the list reads as one
// that scrolls.
TEST_F(PackList, TheFourthCardPeeksInAtTheBottomOfTheList) {
  ASSERT_NO_FATAL_FAILURE(BootHome());
  ASSERT_EQ(loader->Alllevelicons.size(), 4u);
  engine::SceneObject* list = Named("PackList");
  ASSERT_NE(list, nullptr);
  // In these rectangles y is the lower edge and grows upwards, so cards further down the list have
  // a smaller y.
  const auto view = list->GetComponent<engine::UiRect>()->ScreenRect();
  for (size_t i = 0; i < 3; ++i) {
    const auto card = CardAt(i)->gameObject()->GetComponent<engine::UiRect>()->ScreenRect();
    // The first three cards must lie wholly between the list's lower and upper edges; only the
    // vertical extent is checked.
    EXPECT_GE(card.y, view.y) << "card " << i << " is cut off";
    EXPECT_LE(card.y + card.height, view.y + view.height) << "card " << i;
  }
  const auto fourth = CardAt(3)->gameObject()->GetComponent<engine::UiRect>()->ScreenRect();
  // The visible strip is the fourth card's top edge minus the list's lower edge. A card at y 260
  // and 240 high, in a list whose lower edge is at 400, shows 260 + 240 - 400 = 100, which is
  // above 60 and below half its height, 120.
  const float shown = fourth.y + fourth.height - view.y;
  EXPECT_GE(shown, 60.0f) << "the fourth card does not show";
  EXPECT_LT(shown, fourth.height / 2) << "the fourth card is not cut by the list's edge";
  // The level label under the list stays clear of it.
  const auto label =
      loader->CurrentLevelText->gameObject()->GetComponent<engine::UiRect>()->ScreenRect();
  EXPECT_LE(label.y + label.height, view.y);
}

// The pack's value and its scene index differ by one: the third card has pack value 2 and loads
// scene 3. The request is logged and the pack value set before the load has happened.
TEST_F(PackList, ThePackWithWorldIdTwoPlaysInBuildIndexThree) {
  ASSERT_NO_FATAL_FAILURE(BootHome([this] { save().SaveBool("DataPack3Unlocked", true); }));
  ASSERT_EQ(loader->SelectedIcon.get(), CardAt(2));
  ASSERT_TRUE(TapButton("loadscene"));
  EXPECT_EQ(Logged("Load Scene Called for index :: 3"), 1);
  EXPECT_EQ(pv().currentPack->Value(), 2);
  ASSERT_TRUE(WaitForSceneLoad(0.5f));
  EXPECT_EQ(Scene(), 3);
}

TEST_F(PackList, APackUnlockedAtTheEndOfTheLastOneIsCelebratedThreeSecondsInOnce) {
  ASSERT_NO_FATAL_FAILURE(BootHome([this] {
    save().SaveBool("DataPack3Unlocked", true);
    // The value is the zero-based index of the card to celebrate, here the third. It falls back to
    // -1 once used, which keeps the celebration from running again.
    pv().autoUnlock->SetValue(2);
  }));
  // The scale at rest is taken before the celebration starts, so that its change and its return
  // can both be measured against it.
  const engine::Vec3 rest = CardAt(2)->transform()->localScale();
  // BootHome has used 0.8 s, so this wait ends at 2.9 s, just before the celebration. The next one
  // reaches 3.1 s, where the scale has left its rest value, and the last 3.6 s, where it is back.
  Wait(3.0f - 0.8f - 0.1f);
  EXPECT_EQ(pv().autoUnlock->Value(), 2);
  EXPECT_EQ(CardAt(2)->transform()->localScale(), rest);
  Wait(0.2f);
  EXPECT_EQ(pv().autoUnlock->Value(), -1);
  EXPECT_NE(CardAt(2)->transform()->localScale(), rest);
  Wait(0.5f);
  EXPECT_EQ(CardAt(2)->transform()->localScale(), rest);
}

struct StarsCase {
  int stars;
  bool invites;
};
class PackStars : public PackList, public ::testing::WithParamInterface<StarsCase> {};

TEST_P(PackStars, ALockedCardInvitesToUnlockOnceTheStarsReachItsNeed) {
  const StarsCase c = GetParam();
  ASSERT_NO_FATAL_FAILURE(BootHome([this, c] { save().SaveInt("DataStars", c.stars); }));
  // The two cases sit directly on either side of a need of 23. This guard stops the test if the
  // catalogue changes the number.
  ASSERT_EQ(CardAt(1)->StarsNeeded, 23);
  // One of the two objects is shown at a time: 22 stars show the star count still needed, and 23
  // already show the unlock button, so reaching the need is enough.
  EXPECT_EQ(Shows(CardAt(1)->UnlockButton), c.invites);
  EXPECT_EQ(Shows(CardAt(1)->StarsInfo), !c.invites);
  EXPECT_EQ(CardAt(1)->StarsText->text, "23");
}

INSTANTIATE_TEST_SUITE_P(Threshold, PackStars,
                         ::testing::Values(StarsCase{22, false}, StarsCase{23, true}),
                         [](const ::testing::TestParamInfo<StarsCase>& i) {
                           return std::to_string(i.param.stars) + "Stars";
                         });

TEST_F(PackList, OnlyATapWithoutMovementOpensALockedCardsPanel) {
  ASSERT_NO_FATAL_FAILURE(BootHome());
  auto* info = engine->FindObjectOfType<InfoPanel>();
  engine::Vec2 at = ScreenOf(CardAt(1)->gameObject());
  Press(at);
  // A move of a single unit between press and release is enough to turn the tap into a drag.
  MoveTo(at + engine::Vec2{1, 0}, 1);
  Release();
  Wait(0.5f);
  EXPECT_FALSE(info->CanvasGroup->gameObject()->activeSelf());
  EXPECT_EQ(loader->Buyselect.get(), nullptr);
  // The same point is tapped without moving. That the panel now opens proves the first attempt
  // failed because of the movement and not because it missed the card.
  Tap(at);
  Wait(0.5f);
  EXPECT_TRUE(info->CanvasGroup->gameObject()->activeSelf());
  EXPECT_EQ(loader->Buyselect.get(), CardAt(1));
}

// The start is delayed: nothing is logged 0.1 s after the tap, and one start by 0.2 s. The single
// "p_down" and "p_Up" show that one tap is handled once.
TEST_F(PackList, AnUnlockedCardStartsItsPackOnlyOnceItsReleaseTweenHasEnded) {
  ASSERT_NO_FATAL_FAILURE(BootHome());
  Tap(ScreenOf(CardAt(0)->gameObject()));
  Wait(0.1f);
  EXPECT_EQ(Logged("Play Button Pressed"), 0);
  Wait(0.1f);
  EXPECT_EQ(Logged("Play Button Pressed"), 1);
  EXPECT_EQ(Logged("p_down"), 1);
  EXPECT_EQ(Logged("p_Up"), 1);
}

TEST_F(PackList, TheUnlockGuidanceShowsTheHandOnTheSecondCardUntilAPanelOpens) {
  ASSERT_NO_FATAL_FAILURE(BootHome([this] { save().SaveBool("DataUnlockShown", true); }));
  EXPECT_EQ(Logged("Enable Hands on pack"), 1);
  EXPECT_TRUE(Shows(CardAt(1)->HandClick));
  Tap(ScreenOf(CardAt(1)->gameObject()));
  // Both checks come straight after the tap with no wait: opening the panel clears the flag and
  // hides the hand together.
  EXPECT_FALSE(pv().unlockShown->Value());
  EXPECT_FALSE(Shows(CardAt(1)->HandClick));
}

}  // namespace
