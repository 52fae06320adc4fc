// Boots a level scene of the panels test content headless and plays it to a win or a failure
// through the input layer, as a player would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/LevelScene.hpp"
#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "content/NpcInfo.hpp"
#include "content/SharedInt.hpp"
#include "level/Compass.hpp"
#include "level/DraggableObject.hpp"
#include "level/LevelManager.hpp"
#include "level/Slots.hpp"
#include "level_ui/FlyingCoin.hpp"
#include "level_ui/PanelAnimation.hpp"
#include "level_ui/Uicontoller.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Haptics.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/Prefs.hpp"
#include "platform/SaveFile.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

/// Levels of tests/fixtures/panels: pack 0 has 01 (two sets: mia, leo | ana), 02 (all at once:
/// mia on s1, leo on s2, ana on s3) and 03 (three sets of one); pack 1 needs 20 stars.
class PanelsFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  struct Start {
    int level = 1;
    int coins = 150;
    int stars = 0;
    int lenses = 1;
    int compasses = 1;
  };

  void TearDown() override { LevelManager::LoadSceneHook = nullptr; }

  /// Loads the content; tests may change its tuning values before `Boot`.
  void LoadContent() {
    if (content) return;
    std::vector<std::string> problems;
    content = ContentLoader::Load(PC_TEST_FIXTURES "/panels", problems);
    ASSERT_TRUE(content) << (problems.empty() ? "" : problems.front());
  }

  void Boot(Start s) {
    LoadContent();
    engine = std::make_unique<engine::Engine>();
    engine::Log::Of(*engine).SetEcho(false);
    LevelScene::Register(*engine, *content);
    auto& save = engine::SaveFile::Of(*engine);
    save.SaveInt("DataCurrentWorld", 0);
    save.SaveInt("DataCurrentLevel", s.level);
    save.SaveInt("DataCoins", s.coins);
    save.SaveInt("DataStars", s.stars);
    save.SaveInt("DataLensPowerUp", s.lenses);
    save.SaveInt("DataCompassPowerUp", s.compasses);
    save.SaveBool("DataTutorialDone", true);
    // Scene loads are recorded, so that what the panels do after their last step stays visible.
    LevelManager::LoadSceneHook = [this](int index) { loads.push_back(index); };
    engine->LoadSceneNow(LevelScene::BuildIndexOf(0));
    Wait(1.5f);
  }

  void Frame() {
    engine->Frame(kStep);
    if (onFrame) onFrame();
  }
  void Wait(float seconds) {
    int frames = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < frames; ++i)
      Frame();
  }

  engine::Input& input() { return engine::Input::Of(*engine); }
  LevelManager& lm() { return *LevelManager::Instance(); }
  Uicontoller& ui() { return *lm().Uicontoller; }
  PanelAnimation& win() { return *ui().Winpanel->GetComponent<PanelAnimation>(); }
  PanelAnimation& fail() { return *ui().FailPanel->GetComponent<PanelAnimation>(); }
  Compass& compass() { return *lm().CompassController; }
  int coins() { return content->progress.coins->Value(); }

  DraggableObject* Card(const std::string& who) {
    for (auto* c : engine->FindObjectsOfType<DraggableObject>(true))
      if (c->NpcInfo && c->NpcInfo->id == who && !c->isCompleted) return c;
    return nullptr;
  }
  Slots* Seat(const std::string& id) {
    for (auto* s : engine->FindObjectsOfType<Slots>(true))
      if (s->gameObject()->name() == "Seat:" + id) return s;
    return nullptr;
  }
  engine::Vec2 ScreenOf(DraggableObject* card) {
    return card->gameObject()->GetComponent<engine::UiRect>()->ScreenRect().center();
  }
  engine::Vec2 ScreenOf(Slots* seat) {
    engine::Vec3 p = engine::Camera::main(*engine)->WorldToScreenPoint(seat->HoldPos->position());
    return {p.x, p.y};
  }
  engine::Vec2 ScreenOf(engine::Transform* t) {
    return t->gameObject()->GetComponent<engine::UiRect>()->ScreenRect().center();
  }

  // ---- the finger ----

  void Tap(engine::Vec2 at) {
    input().SetMousePosition(at);
    input().SetMouseButton(0, true);
    Frame();
    input().SetMouseButton(0, false);
    Frame();
  }
  /// Taps the button object `name` that is on screen (active, not shrunk to nothing).
  void Tap(const std::string& name) {
    for (auto& obj : engine->objects())
      if (obj->name() == name && obj->activeInHierarchy() &&
          obj->transform()->lossyScale().x > 0.5f) {
        Tap(ScreenOf(obj->transform()));
        return;
      }
    ADD_FAILURE() << "no button " << name << " on screen";
  }
  void Drag(DraggableObject* card, engine::Vec2 to) {
    ASSERT_NE(card, nullptr);
    input().SetMousePosition(ScreenOf(card));
    input().SetMouseButton(0, true);
    Frame();
    engine::Vec2 from = input().mousePosition();
    for (int i = 1; i <= 12; ++i) {
      input().SetMousePosition(from + (to - from) * (static_cast<float>(i) / 12));
      Frame();
    }
    for (int i = 0; i < 4; ++i)
      Frame();
    input().SetMouseButton(0, false);
    Frame();
  }
  void Place(const std::string& who, const std::string& seatId) {
    Drag(Card(who), ScreenOf(Seat(seatId)));
  }
  /// Drops mia on a wrong seat and waits until her card is back in the tray.
  void LoseAHeart(const std::string& seat = "s2") {
    Place("mia", seat);
    Wait(2.3f);
  }
  /// Level 02: loses `3 - hearts` hearts, then seats everyone.
  void WinWith(int hearts) {
    for (int i = hearts; i < 3; ++i)
      LoseAHeart();
    Place("mia", "s1");
    Place("leo", "s2");
    Place("ana", "s3");
  }
  /// Three wrong seats; returns once the last heart is gone.
  void FailTheLevel(const std::string& seat = "s2") {
    LoseAHeart(seat);
    LoseAHeart(seat);
    Place("mia", seat);
    Wait(0.9f);
  }

  int Logged(const std::string& text) { return engine::Log::Of(*engine).Count(text); }
  int Played(engine::HapticKind kind) {
    int n = 0;
    for (auto k : engine::Haptics::Of(*engine).played())
      if (k == kind) ++n;
    return n;
  }
  int CoinsInFlight() { return static_cast<int>(engine->FindObjectsOfType<FlyingCoin>().size()); }

  std::unique_ptr<GameContent> content;
  std::unique_ptr<engine::Engine> engine;
  std::vector<int> loads;
  std::function<void()> onFrame;
};
