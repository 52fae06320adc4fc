// The camera in the game's own level scene, played with a finger on a phone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/SwipeControls.hpp"
#include "content/ContentLoader.hpp"
#include "platform/CameraBrain.hpp"
#include "platform/Inspect.hpp"
#include "platform/VirtualCamera.hpp"
#include "support/LevelScenePlay.hpp"
#include "support/TestPaths.hpp"

using engine::Vec2;
using engine::Vec3;

namespace {

// Plays the fixture content in the loaded level scene. SetUp starts world 0, level 1 with the
// tutorial done and keeps the scene's SwipeControls; a failed assertion there skips the test body,
// so the tests can use `controls` without checking it.
class LevelSceneCamera : public ::testing::Test, public LevelScenePlay {
 protected:
  void SetUp() override {
    std::vector<std::string> problems;
    content = ContentLoader::Load(FixturesDir() + "/play", problems);
    ASSERT_TRUE(content) << (problems.empty() ? "" : problems.front());
    StartScene(*content, 0, [this](engine::SaveFile& save) {
      save.SaveInt("DataCurrentWorld", 0);
      save.SaveInt("DataCurrentLevel", 1);
      save.SaveBool("DataTutorialDone", true);
      input().SetTouchSupported(true);
    });
    controls = lm().SwipeControls;
    ASSERT_TRUE(controls);
  }

  void Finger(std::vector<engine::RawTouch> at) {
    input().SetTouches(at);
    Frame();
  }
  Vec3 target() { return controls->FollowTarget->position(); }
  DraggableObject* FirstCard() {
    auto& icons = LevelManager::Instance()->Icons;
    // Null when the manager has no icons, so a caller has to check the result before using it.
    return icons.empty() ? nullptr : icons.front().get();
  }

  engine::Ref<SwipeControls> controls;
};

TEST_F(LevelSceneCamera, ThePlayersViewIsLiveAndTheAutomationSeesIt) {
  auto* brain = engine->FindObjectOfType<engine::CameraBrain>();
  ASSERT_NE(brain, nullptr);
  EXPECT_TRUE(brain->IsLive(controls->DragCam.get()));
  nlohmann::json fields = engine::Inspect::Fields(*controls);
  EXPECT_EQ(fields["dragCamFieldOfView"].get<double>(), controls->MaxZoom);
  EXPECT_TRUE(fields.contains("followTargetPosition"));
}

TEST_F(LevelSceneCamera, AFingerOnACardMovesTheCardAndNotTheView) {
  DraggableObject* card = FirstCard();
  ASSERT_NE(card, nullptr);
  Vec2 at = card->gameObject()->GetComponent<engine::UiRect>()->ScreenRect().center();
  Finger({{1, at}});
  EXPECT_EQ(controls->itemSelected.get(), card->gameObject());
  // Ten moves of (15, 80) px end at (150, 800) from the card's middle, where the finger then rests
  // for a frame. The second finger, put down and then moved by (-200, -200), would make a pinch if
  // no card were held.
  for (int i = 1; i <= 10; ++i)
    Finger({{1, at + Vec2{15.0f * i, 80.0f * i}}});
  Finger({{1, at + Vec2{150, 800}}});
  Finger({{1, at + Vec2{150, 800}}, {2, {900, 1700}}});
  Finger({{1, at + Vec2{150, 800}}, {2, {700, 1500}}});
  EXPECT_FALSE(controls->isDragging);
  EXPECT_EQ(target(), controls->FollowTargetStartPos);
  EXPECT_FLOAT_EQ(controls->DragCam->fieldOfView, controls->MaxZoom);
  Finger({});
  Wait(1);

  // Read after the release rather than taken as 0, since the level decides where the target
  // starts.
  const float startX = target().x;
  Finger({{1, {540, 1500}}});
  Finger({{1, {590, 1500}}});
  EXPECT_TRUE(controls->isDragging);
  // 50 px to the right moves the target the other way, by 50 times the sensitivity in the loaded
  // catalogue.
  EXPECT_NEAR(target().x, startX - 50 * content->catalogue.DragSensitivity, 1e-4f);
  Finger({});
}

}  // namespace
