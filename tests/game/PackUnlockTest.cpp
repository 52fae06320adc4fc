// Unlocking a pack with stars on the home screen: the info panel while they fall short, the buy
// panel once they suffice; stars are never spent.
#include "game/GameFixture.hpp"
#include "home/BuyPanel.hpp"
#include "home/InfoPanel.hpp"
#include "home/LevelIcon.hpp"
#include "home/LevelLoader.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace {

// Boots the home screen twice with a seeded star count, first one below what the second pack needs
// and then five above it, and taps that pack's card each time. The boot helper stores the loader
// and the card in the fixture, so it has to run before anything reads them. The checks then follow
// the card, the panels and the shared values, ending with the pack's scene loading.
class PackUnlock : public GameFixture {
 protected:
  // A failed ASSERT only returns from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
  // to stop the test as well. Both pointers are looked up anew on each boot, so none is kept
  // across a restart.
  void BootWithStars(int stars) {
    ASSERT_NO_FATAL_FAILURE(Boot([this, stars] {
      prefs().SetInt("Tut", 1);
      save().SaveBool("DataTutorialDone", true);
      save().SaveInt("DataStars", stars);
    }));
    Wait(0.8f);
    ASSERT_EQ(Scene(), 0);
    loader = engine->FindObjectOfType<LevelLoader>();
    ASSERT_NE(loader, nullptr);
    ASSERT_GE(loader->Alllevelicons.size(), 2u);
    second = loader->Alllevelicons[1].get();
  }
  // An unset reference counts as hidden, so EXPECT_FALSE also passes for one.
  bool Shows(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }

  LevelLoader* loader = nullptr;
  LevelIcon* second = nullptr;
};

TEST_F(PackUnlock, AShortfallExplainsTheStarsNeededAndEnoughStarsUnlockWithoutSpendingThem) {
  // Both boots derive from this number, 22 stars and then 28, so the test stops below if the
  // card's own requirement differs.
  const int needed = 23;
  ASSERT_NO_FATAL_FAILURE(BootWithStars(needed - 1));
  ASSERT_EQ(second->StarsNeeded, needed);
  EXPECT_TRUE(Shows(second->Lock));
  EXPECT_TRUE(Shows(second->StarsInfo));
  EXPECT_FALSE(Shows(second->UnlockButton));
  EXPECT_EQ(second->MainIcon->picture, content->catalogue.AllPacks[1].WorldGreyImage);
  EXPECT_EQ(loader->SelectedIcon.get(), loader->Alllevelicons[0].get());

  Tap(ScreenOf(second->gameObject()));
  Wait(0.5f);
  auto* info = engine->FindObjectOfType<InfoPanel>();
  auto* buy = engine->FindObjectOfType<BuyPanel>();
  EXPECT_EQ(loader->Buyselect.get(), second);
  EXPECT_TRUE(info->CanvasGroup->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(info->CanvasGroup->alpha, 1.0f);
  EXPECT_EQ(info->Amount->text, "23");
  EXPECT_FALSE(buy->CanvasGroup->gameObject()->activeSelf());
  ASSERT_TRUE(TapButton("CloseInfoPanel"));
  EXPECT_FALSE(info->CanvasGroup->gameObject()->activeSelf());
  EXPECT_FALSE(Bool("Pack2Unlocked")->Value());

  // With the stars needed reached (after a restart), the card invites and the buy panel unlocks.
  Quit();
  ASSERT_NO_FATAL_FAILURE(BootWithStars(needed + 5));
  EXPECT_TRUE(Shows(second->UnlockButton));
  EXPECT_FALSE(Shows(second->StarsInfo));
  Tap(ScreenOf(second->gameObject()));
  // Looked up again because the earlier pointer dates from before Quit.
  buy = engine->FindObjectOfType<BuyPanel>();
  ASSERT_TRUE(TapButton("BuySelected"));
  EXPECT_EQ(buy->WorldImage->picture, content->catalogue.AllPacks[1].WorldGreyImage);
  EXPECT_TRUE(Bool("Pack2Unlocked")->Value());
  // Still 28 after the unlock: the 23 are a threshold, not a price.
  EXPECT_EQ(pv().stars->Value(), needed + 5);
  EXPECT_EQ(loader->SelectedIcon.get(), second);
  EXPECT_FALSE(buy->CanvasGroup->gameObject()->activeSelf());
  EXPECT_FALSE(Shows(second->Lock));
  EXPECT_TRUE(Shows(second->Levelinfo));
  EXPECT_EQ(second->MainIcon->picture, content->catalogue.AllPacks[1].WorldImage);
  Wait(0.1f);
  EXPECT_EQ(loader->CurrentLevelText->text, "Level 1");

  // Play starts the newly unlocked pack.
  ASSERT_TRUE(TapButton("loadscene"));
  ASSERT_TRUE(WaitForSceneLoad(0.5f));
  EXPECT_EQ(Scene(), 2);
  EXPECT_EQ(pv().currentPack->Value(), 1);
}

}  // namespace
