// Boots a level scene of the test content headless and plays it through the input layer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/LevelScene.hpp"
#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "content/NpcInfo.hpp"
#include "level/DraggableObject.hpp"
#include "level/HintTextContainer.hpp"
#include "level/LevelManager.hpp"
#include "level/Slots.hpp"
#include "level/worldicon.hpp"
#include "level_ui/PanelAnimation.hpp"
#include "level_ui/Uicontoller.hpp"
#include "platform/Animator.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Haptics.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/Outline.hpp"
#include "platform/SaveFile.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

/// Levels of tests/fixtures/play: pack 0 (pack_1) has 01 two sets (mia, leo | ana), 02 all at
/// once (mia, leo, ana; a hint about mia and leo), 03 three sets of one; pack 1 (pack_2) has one
/// level (mia, leo) all at once. Seats s1, s2, s3 from left to right.
class LevelPlayFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  struct Start {
    int pack = 0;
    int level = 0;
    bool tutorialDone = true;
    bool haptics = true;
  };

  void Boot(Start s) {
    std::vector<std::string> problems;
    content = ContentLoader::Load(PC_TEST_FIXTURES "/play", problems);
    ASSERT_TRUE(content) << (problems.empty() ? "" : problems.front());
    engine = std::make_unique<engine::Engine>();
    engine::Log::Of(*engine).SetEcho(false);
    LevelScene::Register(*engine, *content);
    auto& save = engine::SaveFile::Of(*engine);
    save.SaveInt("DataCurrentWorld", s.pack);
    save.SaveInt("DataCurrentLevel", s.level);
    save.SaveBool("DataTutorialDone", s.tutorialDone);
    save.SaveBool("Haptic", s.haptics);
    engine->LoadSceneNow(LevelScene::BuildIndexOf(s.pack));
    // Let the camera settle on the player's view and the cards pop into the tray.
    Wait(1.5f);
  }

  void Frame() { engine->Frame(kStep); }
  void Wait(float seconds) {
    int frames = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < frames; ++i)
      Frame();
  }

  engine::Input& input() { return engine::Input::Of(*engine); }
  LevelManager& lm() { return *LevelManager::Instance(); }
  Uicontoller& ui() { return *lm().Uicontoller; }

  // ---- finding things as the player sees them ----

  DraggableObject* Card(const std::string& who) {
    for (auto* c : engine->FindObjectsOfType<DraggableObject>(true))
      if (c->NpcInfo && c->NpcInfo->id == who && !c->isCompleted) return c;
    return nullptr;
  }
  int CardsOf(const std::string& who) {
    int n = 0;
    for (auto* c : engine->FindObjectsOfType<DraggableObject>(true))
      if (c->NpcInfo && c->NpcInfo->id == who) ++n;
    return n;
  }
  Slots* Seat(const std::string& id) {
    for (auto* s : engine->FindObjectsOfType<Slots>(true))
      if (s->gameObject()->name() == "Seat:" + id) return s;
    return nullptr;
  }
  HintTextContainer* Line(const std::string& text) {
    for (auto* h : engine->FindObjectsOfType<HintTextContainer>(true))
      if (h->infoText && h->infoText->text == text) return h;
    return nullptr;
  }
  engine::Vec2 ScreenOf(DraggableObject* card) {
    return card->gameObject()->GetComponent<engine::UiRect>()->ScreenRect().center();
  }
  engine::Vec2 ScreenOf(Slots* seat) {
    engine::Vec3 p = engine::Camera::main(*engine)->WorldToScreenPoint(seat->HoldPos->position());
    return {p.x, p.y};
  }

  // ---- the finger ----

  void Press(engine::Vec2 at) {
    input().SetMousePosition(at);
    input().SetMouseButton(0, true);
    Frame();
  }
  void MoveTo(engine::Vec2 to, int frames = 12) {
    engine::Vec2 from = input().mousePosition();
    for (int i = 1; i <= frames; ++i) {
      input().SetMousePosition(from + (to - from) * (static_cast<float>(i) / frames));
      Frame();
    }
  }
  void Release() {
    input().SetMouseButton(0, false);
    Frame();
  }
  /// Presses the card, drags it to `to`, rests there for `restFrames` and lets go.
  void Drag(DraggableObject* card, engine::Vec2 to, int moveFrames = 12, int restFrames = 4) {
    ASSERT_NE(card, nullptr);
    Press(ScreenOf(card));
    MoveTo(to, moveFrames);
    for (int i = 0; i < restFrames; ++i)
      Frame();
    Release();
  }
  void Place(const std::string& who, const std::string& seatId) {
    Drag(Card(who), ScreenOf(Seat(seatId)));
  }

  int Logged(const std::string& text) { return engine::Log::Of(*engine).Count(text); }
  int Played(engine::HapticKind kind) {
    int n = 0;
    for (auto k : engine::Haptics::Of(*engine).played())
      if (k == kind) ++n;
    return n;
  }

  // Content outlives the engine that plays it.
  std::unique_ptr<GameContent> content;
  std::unique_ptr<engine::Engine> engine;
};
