// Replaying levels from a pack's level strip: only stars above a level's best count, the stars
// value and the next pack's lock follow them, and saves from before keep their stars.
#include "game/GameFixture.hpp"
#include "home/LevelIcon.hpp"
#include "home/LevelLoader.hpp"
#include "home/LevelStrip.hpp"
#include "home/LevelTile.hpp"
#include "level_ui/Uicontoller.hpp"
#include "platform/ui/Text.hpp"

namespace {

class Replay : public GameFixture {
 protected:
  // A player who has played the first pack on the road up to its level `next` (from 1), with
  // these best stars for the levels before it; the stars value is their sum.
  void BootPlayed(int next, const std::vector<int>& bests, bool newSave = true) {
    ASSERT_NO_FATAL_FAILURE(Boot([&] {
      prefs().SetInt("Tut", 1);
      save().SaveBool("DataTutorialDone", true);
      save().SaveInt("DataPack1LastPlayed", next);
      int stars = 0;
      for (size_t l = 0; l < bests.size(); ++l) {
        stars += bests[l];
        if (newSave) save().SaveInt("DataPack1Level" + std::to_string(l + 1) + "Stars", bests[l]);
      }
      save().SaveInt("DataStars", stars);
      if (newSave) save().SaveInt("DataStarsShared", 1);
    }));
    Wait(0.8f);
    ASSERT_EQ(Scene(), 0);
  }
  LevelLoader* Home() { return engine->FindObjectOfType<LevelLoader>(); }
  LevelIcon* PackCard(size_t i) { return Home()->Alllevelicons[i].get(); }
  LevelStrip* Strip() { return engine->FindObjectOfType<LevelStrip>(); }
  LevelTile* Tile(int level) {
    for (auto& t : Strip()->Tiles)
      if (t && t->Level == level) return t.get();
    return nullptr;
  }
  bool Shows(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
  int Best(int level) { return Int("Pack1Level" + std::to_string(level + 1) + "Stars")->Value(); }
  int SavedBest(int level) {
    return save().LoadInt("DataPack1Level" + std::to_string(level + 1) + "Stars", -1);
  }

  // Opens the first pack's strip with its card's levels button.
  void OpenStrip() {
    ASSERT_TRUE(TapButton("OpenLevels"));
    ASSERT_TRUE(WaitUntil([&] { return Strip()->IsOpen() && Strip()->Tiles.size() == 10u; }, 2));
  }
  // Taps the tile of `level` (from 0) once the strip is open, and waits for the level.
  void PlayTile(int level) {
    ASSERT_TRUE(WaitUntil([&] { return Tile(level) && FullyOpen(Tile(level)->gameObject()); }, 3));
    Tap(ScreenOf(Tile(level)->gameObject()));
    ASSERT_TRUE(WaitForSceneLoad());
    ASSERT_EQ(Scene(), 1);
  }
  // Drops the first card of the tray on a free seat that is not its own, and lets it tumble.
  void WrongDrop() {
    DraggableObject* card = lm().FirstIcon();
    ASSERT_NE(card, nullptr);
    Slots* wrong = nullptr;
    for (auto& seat : lm().AllSlotsAvailable)
      if (seat && seat.get() != card->CorrectSlot.get() && !seat->itemplaced) wrong = seat.get();
    ASSERT_NE(wrong, nullptr);
    Press(ScreenOf(card->gameObject()));
    MoveTo(ScreenOf(wrong));
    Wait(0.1f);
    Release();
    Wait(2.5f);
  }
  // Wins with the key C and leaves through the win panel's Next, back to the home screen.
  void WinAndGoBack() {
    WinWithKeyC();
    ASSERT_NO_FATAL_FAILURE(NextAndLoad());
    ASSERT_EQ(Scene(), 0);
  }
};

TEST_F(Replay, OneStarThenThreeFromTheStripRaisesThePackTotalAndOpensTheNextPacksLock) {
  // Levels 1 to 7 passed with 20 stars; the second pack needs 23.
  ASSERT_NO_FATAL_FAILURE(BootPlayed(8, {3, 3, 3, 3, 3, 3, 2}));
  ASSERT_EQ(content->catalogue.AllPacks[1].StarsNeeded, 23);
  EXPECT_TRUE(Shows(PackCard(0)->LevelsButton));
  EXPECT_FALSE(Shows(PackCard(1)->LevelsButton)) << "a locked pack has no levels to pick";
  const int coins = pv().coins->Value();

  ASSERT_NO_FATAL_FAILURE(OpenStrip());
  EXPECT_EQ(Logged("Play Button Pressed"), 0) << "the levels button does not start the pack";
  EXPECT_EQ(Strip()->StarsText->text, "20/30");
  EXPECT_EQ(Tile(6)->Stars, 2);
  EXPECT_TRUE(Tile(7)->Next);
  EXPECT_FALSE(Tile(7)->Locked);
  EXPECT_TRUE(Tile(8)->Locked);
  EXPECT_TRUE(Shows(Tile(8)->Lock));

  // A locked tile starts nothing.
  Tap(ScreenOf(Tile(8)->gameObject()));
  Wait(0.5f);
  EXPECT_EQ(Scene(), 0);

  // Level 8, won with one heart left.
  ASSERT_NO_FATAL_FAILURE(PlayTile(7));
  EXPECT_EQ(pv().currentLevel->Value(), 7);
  EXPECT_TRUE(lm().IsReplay());
  ASSERT_NO_FATAL_FAILURE(WrongDrop());
  ASSERT_NO_FATAL_FAILURE(WrongDrop());
  ASSERT_EQ(lm().Uicontoller->HeartCount, 1);
  ASSERT_NO_FATAL_FAILURE(WinAndGoBack());
  EXPECT_EQ(pv().stars->Value(), 21);
  EXPECT_EQ(Best(7), 1);
  EXPECT_EQ(SavedBest(7), 1);
  EXPECT_EQ(Int("Pack1LastPlayed")->Value(), 9) << "the road's next level moved the road on";
  EXPECT_EQ(pv().coins->Value(), coins + content->catalogue.R1);

  // Back home the strip is open again and shows the win; the second pack still wants stars.
  ASSERT_TRUE(WaitUntil([&] { return Strip()->IsOpen(); }, 2));
  EXPECT_EQ(Strip()->StarsText->text, "21/30");
  EXPECT_EQ(Tile(7)->Stars, 1);
  EXPECT_FALSE(Tile(7)->Next);
  EXPECT_TRUE(Tile(8)->Next);
  EXPECT_TRUE(Shows(PackCard(1)->StarsInfo));
  EXPECT_FALSE(Shows(PackCard(1)->UnlockButton));

  // The same level again, with every heart: two more stars, and the second pack can be opened.
  ASSERT_NO_FATAL_FAILURE(PlayTile(7));
  ASSERT_NO_FATAL_FAILURE(WinAndGoBack());
  EXPECT_EQ(pv().stars->Value(), 23);
  EXPECT_EQ(Best(7), 3);
  EXPECT_EQ(Int("Pack1LastPlayed")->Value(), 9) << "a replay leaves the road where it is";
  EXPECT_EQ(pv().coins->Value(), coins + content->catalogue.R1 + content->catalogue.R3);
  ASSERT_TRUE(WaitUntil([&] { return Strip()->IsOpen(); }, 2));
  EXPECT_EQ(Strip()->StarsText->text, "23/30");
  EXPECT_EQ(Tile(7)->Stars, 3);
  EXPECT_TRUE(Shows(PackCard(1)->UnlockButton));
  EXPECT_FALSE(Shows(PackCard(1)->StarsInfo));

  // A third win that beats nothing adds no stars and pays no coins.
  ASSERT_NO_FATAL_FAILURE(PlayTile(7));
  ASSERT_NO_FATAL_FAILURE(WinAndGoBack());
  EXPECT_EQ(pv().stars->Value(), 23);
  EXPECT_EQ(pv().coins->Value(), coins + content->catalogue.R1 + content->catalogue.R3);

  // Closing the strip returns to the road: Play resumes the pack at its next level.
  ASSERT_TRUE(TapButton("CloseLevelStrip"));
  EXPECT_EQ(pv().replayPack->Value(), -1);
  ASSERT_TRUE(TapButton("loadscene"));
  ASSERT_TRUE(WaitForSceneLoad());
  EXPECT_EQ(pv().currentLevel->Value(), 8);
  EXPECT_FALSE(lm().IsReplay());
}

TEST_F(Replay, AFailedReplayGoesHomeToTheStripWithNothingLost) {
  ASSERT_NO_FATAL_FAILURE(BootPlayed(4, {2, 3, 1}));
  ASSERT_NO_FATAL_FAILURE(OpenStrip());
  ASSERT_NO_FATAL_FAILURE(PlayTile(0));
  for (int i = 0; i < 3; ++i)
    ASSERT_NO_FATAL_FAILURE(WrongDrop());
  ASSERT_TRUE(TapButton("LoadHomePage", 5));
  ASSERT_TRUE(WaitForSceneLoad());
  ASSERT_EQ(Scene(), 0);
  ASSERT_TRUE(WaitUntil([&] { return Strip()->IsOpen(); }, 2));
  EXPECT_EQ(Strip()->WorldID, 0);
  EXPECT_EQ(Tile(0)->Stars, 2);
  EXPECT_EQ(pv().stars->Value(), 6);
  EXPECT_EQ(Int("Pack1LastPlayed")->Value(), 4);
}

TEST_F(Replay, AnOldSaveLoadsWithItsStarTotalSharedOverThePassedLevels) {
  // Written before levels kept their own stars: 22 stars over the 9 levels passed.
  ASSERT_NO_FATAL_FAILURE(BootPlayed(10, {3, 3, 3, 3, 3, 3, 2, 1, 1}, false));
  EXPECT_EQ(pv().stars->Value(), 22);
  for (int l = 0; l < 9; ++l)
    EXPECT_EQ(SavedBest(l), 2) << "level " << l + 1;
  EXPECT_EQ(Best(9), 0) << "the level still to play has none";
  EXPECT_EQ(save().LoadInt("DataStarsShared", 0), 1);
  EXPECT_TRUE(Shows(PackCard(1)->StarsInfo)) << "22 stars still fall one short of pack 2";

  ASSERT_NO_FATAL_FAILURE(OpenStrip());
  EXPECT_EQ(Strip()->StarsText->text, "18/30");
  EXPECT_EQ(Tile(0)->Stars, 2);
  EXPECT_TRUE(Tile(9)->Next);

  // After a restart nothing is shared again: the values stand as saved.
  Quit();
  ASSERT_NO_FATAL_FAILURE(Boot());
  Wait(0.8f);
  EXPECT_EQ(pv().stars->Value(), 22);
  EXPECT_EQ(Best(0), 2);
  EXPECT_EQ(Best(9), 0);
}

}  // namespace
