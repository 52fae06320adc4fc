// Level value 5 of a pack with only the tutorial's first step done: zooming, then moving the
// camera, then a placement end the tutorial.
#include "game/GameFixture.hpp"
#include "tutorial/TutorialManager.hpp"

namespace {

class TutorialCameraSteps : public GameFixture {
 protected:
  // A player who finished step 1 on a one-character first level and resumes at level value 5.
  void BootAtLevelFive() {
    ASSERT_NO_FATAL_FAILURE(Boot([this] {
      prefs().SetInt("Tut", 1);
      save().SaveBool("DataTutorialStep1", true);
      save().SaveInt("DataPack1LastPlayed", 6);
    }));
    ASSERT_TRUE(TapButton("loadscene"));
    ASSERT_TRUE(WaitForSceneLoad(0.5f));
    ASSERT_EQ(Scene(), 1);
    ASSERT_EQ(pv().currentLevel->Value(), 5);
    tut = engine->FindObjectOfType<TutorialManager>();
    ASSERT_NE(tut, nullptr);
    input().SetTouchSupported(true);
    Frame();
  }
  // Two fingers spread apart over the view.
  void Pinch() {
    input().SetTouches({{1, {440, 1250}}, {2, {640, 1250}}});
    Frame();
    for (int i = 1; i <= 10; ++i) {
      input().SetTouches({{1, {440.0f - 8 * i, 1250}}, {2, {640.0f + 8 * i, 1250}}});
      Frame();
    }
    input().SetTouches({});
    Wait(0.2f);
  }
  // One finger dragged across the view, to the right (`dir` 1) or to the left (-1).
  void DragView(float dir = 1) {
    input().SetTouches({{1, {540, 1250}}});
    Frame();
    for (int i = 1; i <= 12; ++i) {
      input().SetTouches({{1, {540.0f + dir * 15 * i, 1250}}});
      Frame();
    }
    input().SetTouches({});
    Wait(0.2f);
  }

  TutorialManager* tut = nullptr;
};

TEST_F(TutorialCameraSteps, ZoomThenMoveThenAPlacementEndTheTutorial) {
  ASSERT_NO_FATAL_FAILURE(BootAtLevelFive());
  EXPECT_EQ(tut->shownOverlay(), 2);
  EXPECT_FALSE(lm().SwipeControls->isZoomLocked);

  // A move before the first zoom only restarts the idle countdown.
  DragView();
  EXPECT_EQ(Logged("Move Called"), 0);
  EXPECT_EQ(tut->shownOverlay(), 2);
  EXPECT_FLOAT_EQ(tut->remainingTime, tut->FixedTime);

  Pinch();
  EXPECT_EQ(Logged("Zoom Called"), 1);
  EXPECT_EQ(Logged("Set-3 activate"), 1);
  EXPECT_EQ(tut->shownOverlay(), 3);
  EXPECT_TRUE(tut->B_Step2);
  EXPECT_TRUE(pv().tutorialSteps[1]->Value());
  EXPECT_TRUE(lm().CanSelectIcons);

  // Back the other way: the first drag may have brought the view to the edge of its bounds.
  DragView(-1);
  EXPECT_EQ(Logged("Move Called"), 1);
  EXPECT_EQ(tut->shownOverlay(), 4);
  EXPECT_TRUE(pv().tutorialSteps[2]->Value());
  EXPECT_FALSE(lm().SwipeControls->isDragLocked);
  EXPECT_FALSE(lm().SwipeControls->isZoomLocked);
  EXPECT_FALSE(pv().tutorialDone->Value());

  // The next right placement ends the tutorial.
  input().SetTouchSupported(false);
  ASSERT_FALSE(lm().Icons.empty());
  DraggableObject* first = lm().Icons.front().get();
  Place(first->NpcInfo->id, first->CorrectSlot->gameObject()->name().substr(5));
  EXPECT_EQ(Logged("P-2"), 1);
  EXPECT_TRUE(pv().tutorialDone->Value());
  EXPECT_TRUE(pv().tutorialSteps[3]->Value());
  EXPECT_EQ(prefs().GetInt("Tut", 0), 1);
  EXPECT_EQ(tut->shownOverlay(), 0);
}

}  // namespace
