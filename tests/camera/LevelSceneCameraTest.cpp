// The camera in the game's own level scene, played with a finger on a phone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/LevelScene.hpp"
#include "camera/SwipeControls.hpp"
#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "level/DraggableObject.hpp"
#include "level/LevelManager.hpp"
#include "platform/CameraBrain.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "platform/SaveFile.hpp"
#include "platform/Transform.hpp"
#include "platform/VirtualCamera.hpp"
#include "platform/ui/UiRect.hpp"

using engine::Vec2;
using engine::Vec3;

namespace {

class LevelSceneCamera : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60;

  void SetUp() override {
    std::vector<std::string> problems;
    content = ContentLoader::Load(PC_TEST_FIXTURES "/play", problems);
    ASSERT_TRUE(content) << (problems.empty() ? "" : problems.front());
    eng = std::make_unique<engine::Engine>();
    engine::Log::Of(*eng).SetEcho(false);
    LevelScene::Register(*eng, *content);
    auto& save = engine::SaveFile::Of(*eng);
    save.SaveInt("DataCurrentWorld", 0);
    save.SaveInt("DataCurrentLevel", 1);
    save.SaveBool("DataTutorialDone", true);
    engine::Input::Of(*eng).SetTouchSupported(true);
    eng->LoadSceneNow(LevelScene::BuildIndexOf(0));
    Wait(1.5f);  // the cards pop into the tray
    controls = LevelManager::Instance()->SwipeControls;
    ASSERT_TRUE(controls);
  }

  void Wait(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i)
      eng->Frame(kStep);
  }
  void Finger(std::vector<engine::RawTouch> at) {
    engine::Input::Of(*eng).SetTouches(at);
    eng->Frame(kStep);
  }
  Vec3 target() { return controls->FollowTarget->position(); }
  DraggableObject* FirstCard() {
    auto& icons = LevelManager::Instance()->Icons;
    return icons.empty() ? nullptr : icons.front().get();
  }

  // Content outlives the engine that plays it.
  std::unique_ptr<GameContent> content;
  std::unique_ptr<engine::Engine> eng;
  engine::Ref<SwipeControls> controls;
};

TEST_F(LevelSceneCamera, ThePlayersViewIsLiveAndTheAutomationSeesIt) {
  auto* brain = eng->FindObjectOfType<engine::CameraBrain>();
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
  for (int i = 1; i <= 10; ++i)
    Finger({{1, at + Vec2{15.0f * i, 80.0f * i}}});
  Finger({{1, at + Vec2{150, 800}}});
  Finger({{1, at + Vec2{150, 800}}, {2, {900, 1700}}});
  Finger({{1, at + Vec2{150, 800}}, {2, {700, 1500}}});
  EXPECT_FALSE(controls->isDragging);
  EXPECT_EQ(target(), Vec3{});
  EXPECT_FLOAT_EQ(controls->DragCam->fieldOfView, controls->MaxZoom);
  Finger({});
  Wait(1);

  Finger({{1, {540, 1500}}});
  Finger({{1, {590, 1500}}});
  EXPECT_TRUE(controls->isDragging);
  EXPECT_NEAR(target().x, -50 * content->catalogue.DragSensitivity, 1e-4f);
  Finger({});
}

}  // namespace
