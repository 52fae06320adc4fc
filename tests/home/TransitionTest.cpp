// The transition: one request at a time, the load at the covered point, the reveal 0.65 s later.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/TransitionTemplate.hpp"
#include "platform/Animator.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "scenes/SceneContoller.hpp"
#include "support/ScenePlay.hpp"

namespace {

// Scene 0 is a home screen carrying the transition object, like the game's; scenes 1 and 3 are
// plain.
class Transition : public ::testing::Test, public ScenePlay {
 protected:
  void SetUp() override {
    engine = std::make_unique<engine::Engine>();
    engine::Log::Of(*engine).SetEcho(false);
    // This builder runs at each load of scene 0, so going home creates a second transition object
    // beside the one that survived the earlier loads.
    engine->RegisterScene(0, "Home", [](engine::Engine& e) {
      TransitionTemplate::Build(e);
      e.CreateObject("HomeMarker");
    });
    engine->RegisterScene(1, "Pack1", [](engine::Engine& e) { e.CreateObject("Pack1Marker"); });
    engine->RegisterScene(3, "Pack3", [](engine::Engine& e) { e.CreateObject("Pack3Marker"); });
    engine->LoadSceneNow(0);
    ASSERT_NE(SceneContoller::Instance, nullptr);
  }
  // Runs frames until the next scene load; returns the frames it took.
  int UntilLoaded() {
    int loads = engine->sceneLoads();
    int frames = 0;
    // A load is recognised by the engine's load counter changing. The limit of 600 frames ends the
    // loop when no load comes, and the caller's check of the active scene then fails.
    while (engine->sceneLoads() == loads && frames < 600) {
      Frame();
      ++frames;
    }
    return frames;
  }
  // Looks the controller up through Instance at each call, so it stays right across scene loads.
  SceneContoller& scenes() { return *SceneContoller::Instance; }
  engine::Animator& curtain() { return *scenes().TransitionAnimator; }
};

// The curtain stays down until FadeEnd is called. Tests that need an open screen therefore call it
// and wait before making a request.
TEST_F(Transition, TheFirstSceneStartsCoveredAndEndRevealsIt) {
  Frame();
  EXPECT_EQ(curtain().currentStateName(), "Covered");
  scenes().FadeEnd();
  Wait(TransitionTemplate::kRevealSeconds + 0.1f);
  EXPECT_EQ(curtain().currentStateName(), "Open");
  EXPECT_FALSE(scenes().isLoaded);
}

TEST_F(Transition, TwoRequestsInOneFrameLoadOnlyTheFirstAtTheCoveredPoint) {
  scenes().FadeEnd();
  Wait(1);
  scenes().LoadScene(1);
  scenes().LoadScene(3);
  EXPECT_EQ(Logged("Load Scene Called for index :: 1"), 1);
  EXPECT_EQ(Logged("Load Scene Called for index :: 3"), 0);
  int frames = UntilLoaded();
  // The load waits for the curtain to cover the screen.
  EXPECT_NEAR(frames * kStep, TransitionTemplate::kCoverSeconds, 2.5f * kStep);
  EXPECT_EQ(engine->activeSceneIndex(), 1);
  EXPECT_EQ(Logged("Immediate Scene Loaded"), 1);
  // Long enough for a second transition to have run. The unchanged log count and scene show that
  // the refused request was dropped and not kept for later.
  Wait(2);
  EXPECT_EQ(Logged("Immediate Scene Loaded"), 1);
  EXPECT_EQ(engine->activeSceneIndex(), 1);
  EXPECT_EQ(curtain().currentStateName(), "Open");
}

TEST_F(Transition, ARequestIsRefusedUntilRevealTimeAfterTheLoad) {
  scenes().FadeEnd();
  Wait(1);
  scenes().LoadScene(1);
  UntilLoaded();
  // The load is followed by 0.65 s in which requests are refused. At 0.5 s the request is turned
  // away; at 0.5 + 0.2 = 0.7 s the way is open, and the request has to be made again.
  Wait(0.5f);
  scenes().LoadScene(3);
  EXPECT_EQ(Logged("Load Scene Called for index :: 3"), 0);
  EXPECT_TRUE(scenes().isLoaded);
  Wait(0.2f);
  EXPECT_FALSE(scenes().isLoaded);
  scenes().LoadScene(3);
  EXPECT_EQ(Logged("Load Scene Called for index :: 3"), 1);
  EXPECT_EQ(scenes().sceneToLoad_Internal, 3);
  UntilLoaded();
  EXPECT_EQ(engine->activeSceneIndex(), 3);
}

TEST_F(Transition, GoingHomeEndsOnTheHomeScreenReadyForTheNextRequest) {
  scenes().FadeEnd();
  Wait(1);
  scenes().LoadScene(1);
  UntilLoaded();
  Wait(1);
  SceneContoller* first = SceneContoller::Instance;
  scenes().LoadScene(0);
  UntilLoaded();
  EXPECT_EQ(engine->activeSceneIndex(), 0);
  // The home screen's own transition object removed itself; the first one carries on.
  Frame();
  EXPECT_EQ(SceneContoller::Instance, first);
  EXPECT_EQ(engine->FindObjectsOfType<SceneContoller>().size(), 1u);
  // With the single frame above, this ends one step short of 0.65 s after the load, where requests
  // are still closed. Two more steps pass that point and open them.
  Wait(0.65f - 2 * kStep);
  EXPECT_TRUE(scenes().isLoaded);
  Wait(2 * kStep);
  EXPECT_FALSE(scenes().isLoaded);
}

// The call records scene 1 and lifts the curtain between 0.05 and 0.15 s later. Unlike LoadScene
// it leaves `isLoaded` false, so a real request can follow at once.
TEST_F(Transition, TheDelayedRevealOfAReroutedStartLeavesRequestsOpen) {
  scenes().LoadsceneWithDelay(1);
  EXPECT_EQ(scenes().sceneToLoad_Internal, 1);
  Wait(0.05f);
  EXPECT_EQ(curtain().currentStateName(), "Covered");
  Wait(0.1f);
  EXPECT_EQ(curtain().currentStateName(), "Reveal");
  EXPECT_FALSE(scenes().isLoaded);
}

// FadeEnd is never called here, so the curtain still covers the screen and there is nothing to
// lower first: the load comes within 12 frames.
TEST_F(Transition, ARequestWhileStillCoveredLoadsWithoutWaitingForADrop) {
  scenes().LoadScene(1);
  int frames = UntilLoaded();
  EXPECT_LE(frames, 12);
  EXPECT_EQ(engine->activeSceneIndex(), 1);
  EXPECT_EQ(Logged("Immediate Scene Loaded"), 1);
}

}  // namespace
