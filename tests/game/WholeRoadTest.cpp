// A new player's whole road: the first start rerouted into the tutorial, every level of the first
// pack, the new pack, the home screen's celebration, the second pack, and a restart.
#include <string>

#include "feedback/HapticController.hpp"
#include "game/GameFixture.hpp"
#include "home/LevelIcon.hpp"
#include "home/LevelLoader.hpp"
#include "home/NewWorldUnlockPanel.hpp"
#include "home/SettingsPanel.hpp"
#include "level_ui/Uicontoller.hpp"
#include "platform/Audio.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "scenes/SceneContoller.hpp"
#include "tutorial/TutorialManager.hpp"

namespace {

class WholeRoad : public GameFixture {
 protected:
  TutorialManager* Tutorial() { return engine->FindObjectOfType<TutorialManager>(); }
  LevelLoader* Home() { return engine->FindObjectOfType<LevelLoader>(); }
  LevelIcon* PackCard(int index) {
    LevelLoader* home = Home();
    if (!home || index >= static_cast<int>(home->Alllevelicons.size())) return nullptr;
    return home->Alllevelicons[static_cast<size_t>(index)].get();
  }
};

TEST_F(WholeRoad, FirstStartIsReroutedIntoTheTutorialWhoseTwoPlacementsEndIt) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  Frame();
  EXPECT_EQ(Logged("Rerouted Scene Loaded "), 1);
  // The level scene is loaded in the first frame's scene change, without a transition.
  EXPECT_EQ(Scene(), 1);
  EXPECT_EQ(Logged("Load Scene Called for index :: 1"), 0);

  Wait(0.3f);
  TutorialManager* tut = Tutorial();
  ASSERT_NE(tut, nullptr);
  EXPECT_EQ(tut->shownOverlay(), 1);
  EXPECT_TRUE(lm().SwipeControls->isDragLocked);
  EXPECT_TRUE(lm().SwipeControls->isZoomLocked);
  Wait(1.2f);
  ASSERT_TRUE(tut->HandAuto->activeSelf());
  EXPECT_TRUE(tut->MoveTween.IsActive());

  Place("ravi", "s2");
  EXPECT_EQ(Logged("P-1"), 1);
  EXPECT_EQ(tut->shownOverlay(), 2);
  EXPECT_TRUE(tut->B_Step1);
  EXPECT_TRUE(pv().tutorialSteps[0]->Value());
  EXPECT_FALSE(tut->HandAuto->activeSelf());
  EXPECT_FALSE(lm().SwipeControls->isDragLocked);
  EXPECT_TRUE(lm().SwipeControls->isZoomLocked);
  EXPECT_EQ(prefs().GetInt("Tut", 0), 0);

  Place("rosa", "s3");
  EXPECT_EQ(Logged("P-2"), 1);
  EXPECT_EQ(prefs().GetInt("Tut", 0), 1);
  for (SharedBool* step : pv().tutorialSteps)
    EXPECT_TRUE(step->Value());
  EXPECT_TRUE(pv().tutorialDone->Value());
  EXPECT_TRUE(save().LoadBool("DataTutorialDone", false));
  EXPECT_EQ(tut->shownOverlay(), 0);
  EXPECT_EQ(Logged("Level Completed"), 1);
}

TEST_F(WholeRoad, ANewPlayerPlaysThroughPackOneIntoPackTwoAndFindsEverythingAfterARestart) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  Wait(1.5f);
  ASSERT_EQ(Scene(), 1);
  Place("ravi", "s2");
  Place("rosa", "s3");
  ASSERT_TRUE(pv().tutorialDone->Value());

  // Next pays the reward and loads the second level behind one transition.
  const int coinsBefore = pv().coins->Value();
  NextAndLoad();
  EXPECT_EQ(Scene(), 1);
  EXPECT_EQ(Logged("Load Scene Called for index :: 1"), 1);
  EXPECT_EQ(Logged("Immediate Scene Loaded"), 1);
  EXPECT_GT(pv().coins->Value(), coinsBefore);
  EXPECT_EQ(pv().currentLevel->Value(), 1);
  EXPECT_EQ(Int("Pack1LastPlayed")->Value(), 2);
  EXPECT_EQ(pv().stars->Value(), 3);
  EXPECT_EQ(lm().Uicontoller->LevelNoText->text, "Level 2");

  // While the transition runs (until 0.65 s after the load), the reload key is ignored; later it
  // is accepted.
  const int loadsAtLevel2 = engine->sceneLoads();
  Key("R");
  ASSERT_TRUE(WaitUntil([&] { return engine->sceneLoads() > loadsAtLevel2; }));
  const int reloadAt = engine->sceneLoads();
  EXPECT_TRUE(SceneContoller::Instance->isLoaded);
  Wait(0.5f);
  Key("R");
  EXPECT_EQ(Logged("Load Scene Called for index :: 1"), 2);
  Wait(0.2f);
  EXPECT_FALSE(SceneContoller::Instance->isLoaded);
  Key("R");
  EXPECT_EQ(Logged("Load Scene Called for index :: 1"), 3);
  ASSERT_TRUE(WaitForSceneLoad());
  EXPECT_EQ(engine->sceneLoads(), reloadAt + 1);
  EXPECT_EQ(Logged("Immediate Scene Loaded"), 3);
  EXPECT_EQ(pv().currentLevel->Value(), 1);

  // Levels 2 to 10 of the first pack.
  for (int level = 1; level < 10; ++level) {
    SCOPED_TRACE("level value " + std::to_string(level));
    ASSERT_EQ(pv().currentLevel->Value(), level);
    ASSERT_TRUE(WaitUntil([&] { return !lm().Icons.empty(); }));
    WinWithKeyC();
    if (level < 9) NextAndLoad();
  }
  // Winning the tenth and last level takes the counter one past it: the pack is finished.
  EXPECT_EQ(Int("Pack1LastPlayed")->Value(), 11);

  // The end of the pack: the second pack is unlocked and announced, no scene is loaded.
  const int loadsBeforeEnd = engine->sceneLoads();
  ASSERT_TRUE(TapButton("NextButton", 15));
  ASSERT_TRUE(WaitUntil([&] { return Logged("New World Unlocking") == 1; }));
  EXPECT_EQ(pv().stars->Value(), 30);
  EXPECT_TRUE(Bool("Pack2Unlocked")->Value());
  EXPECT_EQ(pv().autoUnlock->Value(), 1);
  EXPECT_EQ(pv().currentLevel->Value(), 0);
  auto* panel = engine->FindObjectOfType<NewWorldUnlockPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->CanvasGroup->gameObject()->activeSelf());
  EXPECT_EQ(panel->WorldImage->picture, content->catalogue.AllPacks[1].WorldImage);
  ASSERT_TRUE(TapButton("LoadHomeScreen"));
  EXPECT_EQ(engine->sceneLoads(), loadsBeforeEnd);
  ASSERT_TRUE(WaitForSceneLoad(0.5f));
  ASSERT_EQ(Scene(), 0);

  // Home celebrates the new pack 3 s after it was created, once.
  Wait(2.0f);
  EXPECT_EQ(pv().autoUnlock->Value(), 1);
  Wait(1.1f);
  EXPECT_EQ(pv().autoUnlock->Value(), -1);
  ASSERT_NE(PackCard(1), nullptr);
  EXPECT_TRUE(PackCard(1)->IsUnlocked());
  EXPECT_EQ(Home()->SelectedIcon.get(), PackCard(1));
  EXPECT_EQ(Home()->CurrentLevelText->text, "Level 1");
  EXPECT_TRUE(PackCard(0)->isPackCompleted);
  EXPECT_TRUE(PackCard(0)->CompletedText->activeSelf());

  // The completed first pack does not start: it opens its level strip; the second pack does.
  Tap(ScreenOf(PackCard(0)->gameObject()));
  Wait(0.3f);
  EXPECT_EQ(Logged("Play Button Pressed"), 0);
  ASSERT_TRUE(TapButton("CloseLevelStrip"));
  Tap(ScreenOf(PackCard(1)->gameObject()));
  ASSERT_TRUE(WaitForSceneLoad());
  EXPECT_EQ(Scene(), 2);
  EXPECT_EQ(pv().currentPack->Value(), 1);
  EXPECT_EQ(pv().currentLevel->Value(), 0);
  EXPECT_EQ(lm().currentWorldID, 1);

  // Settings from the level: sound and haptics off.
  ASSERT_TRUE(TapButton("EnableSettings"));
  ASSERT_TRUE(TapButton("SoundBtnListner"));
  ASSERT_TRUE(TapButton("HapticBtnListner"));
  EXPECT_EQ(Logged("Sound Called"), 1);
  EXPECT_EQ(Logged("Haptics Called"), 1);
  EXPECT_FLOAT_EQ(engine::Audio::Of(*engine).masterVolume(), 0.0f);
  EXPECT_FALSE(HapticController::instance->HapticOn);
  ASSERT_TRUE(TapButton("disableSettings"));

  // Quit and start again on the same save folder.
  const int coins = pv().coins->Value();
  const int lens = pv().lensCount->Value();
  const int compass = pv().compassCount->Value();
  Quit();
  ASSERT_NO_FATAL_FAILURE(Boot());
  Frame();
  EXPECT_EQ(Logged("Rerouted Scene Loaded "), 0);
  Wait(0.5f);
  ASSERT_EQ(Scene(), 0);
  EXPECT_EQ(pv().coins->Value(), coins);
  EXPECT_EQ(pv().stars->Value(), 30);
  EXPECT_EQ(pv().currentPack->Value(), 1);
  EXPECT_EQ(pv().currentLevel->Value(), 0);
  EXPECT_EQ(pv().lensCount->Value(), lens);
  EXPECT_EQ(pv().compassCount->Value(), compass);
  EXPECT_EQ(Int("Pack1LastPlayed")->Value(), 11);  // finished, kept across the restart
  EXPECT_TRUE(Bool("Pack2Unlocked")->Value());
  EXPECT_FALSE(Bool("Pack3Unlocked")->Value());
  EXPECT_TRUE(pv().tutorialDone->Value());
  for (SharedBool* step : pv().tutorialSteps)
    EXPECT_TRUE(step->Value());
  EXPECT_EQ(Home()->SelectedIcon.get(), PackCard(1));
  EXPECT_EQ(Home()->CoinsText->text, std::to_string(coins));
  EXPECT_EQ(Home()->StarsText->text, "30");
  auto* settings = engine->FindObjectOfType<SettingsPanel>();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->sound);
  EXPECT_FALSE(settings->haptic);
  EXPECT_FLOAT_EQ(engine::Audio::Of(*engine).masterVolume(), 0.0f);
  EXPECT_FALSE(HapticController::instance->HapticOn);
}

}  // namespace
