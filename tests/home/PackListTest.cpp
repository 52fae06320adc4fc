// The home screen's pack list and pack cards on the shipped catalogue.
#include <string>

#include "game/GameFixture.hpp"
#include "home/InfoPanel.hpp"
#include "home/LevelIcon.hpp"
#include "home/LevelLoader.hpp"
#include "platform/Animator.hpp"
#include "platform/ui/Text.hpp"
#include "scenes/SceneContoller.hpp"

namespace {

class PackList : public GameFixture {
 protected:
  // A returning player; `before` adds to what the save holds.
  void BootHome(std::function<void()> before = nullptr) {
    ASSERT_NO_FATAL_FAILURE(Boot([this, before] {
      prefs().SetInt("Tut", 1);
      save().SaveBool("DataTutorialDone", true);
      if (before) before();
    }));
    Wait(0.8f);
    ASSERT_EQ(Scene(), 0);
    loader = engine->FindObjectOfType<LevelLoader>();
    ASSERT_NE(loader, nullptr);
  }
  LevelIcon* CardAt(size_t i) { return loader->Alllevelicons.at(i).get(); }
  bool Shows(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }

  LevelLoader* loader = nullptr;
};

TEST_F(PackList, APlayerInAnotherPackSeesTheHomeScreenEvenBeforeTheTutorial) {
  ASSERT_NO_FATAL_FAILURE(Boot([this] { save().SaveInt("DataCurrentWorld", 2); }));
  Frame();
  EXPECT_EQ(Logged("Rerouted Scene Loaded "), 0);
  EXPECT_EQ(Scene(), 0);
  EXPECT_EQ(SceneContoller::Instance->TransitionAnimator->currentStateName(), "Reveal");
}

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
  EXPECT_EQ(pv().currentLevel->Value(), r.levelValue);
  EXPECT_EQ(Logged("Load Scene Called for index :: 1"), 1);
}

INSTANTIATE_TEST_SUITE_P(LastPlayed, PackResume,
                         ::testing::Values(Resume{1, 0}, Resume{4, 3}, Resume{0, 0}),
                         [](const ::testing::TestParamInfo<Resume>& i) {
                           return "LastPlayed" + std::to_string(i.param.lastPlayed);
                         });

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
    pv().autoUnlock->SetValue(2);
  }));
  const engine::Vec3 rest = CardAt(2)->transform()->localScale();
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
  ASSERT_EQ(CardAt(1)->StarsNeeded, 23);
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
  engine::Vec2 at = Centre(CardAt(1)->gameObject());
  Press(at);
  MoveTo(at + engine::Vec2{1, 0}, 1);
  Release();
  Wait(0.5f);
  EXPECT_FALSE(info->CanvasGroup->gameObject()->activeSelf());
  EXPECT_EQ(loader->Buyselect.get(), nullptr);
  Tap(at);
  Wait(0.5f);
  EXPECT_TRUE(info->CanvasGroup->gameObject()->activeSelf());
  EXPECT_EQ(loader->Buyselect.get(), CardAt(1));
}

TEST_F(PackList, AnUnlockedCardStartsItsPackOnlyOnceItsReleaseTweenHasEnded) {
  ASSERT_NO_FATAL_FAILURE(BootHome());
  Tap(Centre(CardAt(0)->gameObject()));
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
  Tap(Centre(CardAt(1)->gameObject()));
  EXPECT_FALSE(pv().unlockShown->Value());
  EXPECT_FALSE(Shows(CardAt(1)->HandClick));
}

}  // namespace
