// Plays a level scene headless through the input layer at a fixed frame step, as a player would:
// the engine, the clock, finding cards and seats on screen, and the finger.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/LevelScene.hpp"
#include "content/GameContent.hpp"
#include "content/NpcInfo.hpp"
#include "level/DraggableObject.hpp"
#include "level/LevelManager.hpp"
#include "level/Slots.hpp"
#include "level_ui/Uicontoller.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Haptics.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/SaveFile.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/UiRect.hpp"

/// Mixed into a test fixture next to its gtest base. Positions are logical pixels on the screen.
class LevelScenePlay {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  /// Starts a fresh engine on the level scene of `pack` played from `from` (which must outlive
  /// the engine); `seed` writes the save file just before the scene loads. Returns once the
  /// camera has settled on the player's view and the cards have popped into the tray.
  void StartScene(GameContent& from, int pack, const std::function<void(engine::SaveFile&)>& seed) {
    engine = std::make_unique<engine::Engine>();
    engine::Log::Of(*engine).SetEcho(false);
    LevelScene::Register(*engine, from);
    seed(engine::SaveFile::Of(*engine));
    engine->LoadSceneNow(LevelScene::BuildIndexOf(pack));
    Wait(1.5f);
  }

  /// One frame of `kStep` seconds, then `onFrame` when set.
  void Frame() {
    engine->Frame(kStep);
    if (onFrame) onFrame();
  }
  /// Frames for `seconds`, rounded to whole frames.
  void Wait(float seconds) {
    int frames = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < frames; ++i)
      Frame();
  }

  engine::Input& input() { return engine::Input::Of(*engine); }
  LevelManager& lm() { return *LevelManager::Instance(); }
  Uicontoller& ui() { return *lm().Uicontoller; }

  // ---- finding things as the player sees them ----

  /// `who`'s card that is not yet seated, or null.
  DraggableObject* Card(const std::string& who) {
    for (auto* c : engine->FindObjectsOfType<DraggableObject>(true))
      if (c->NpcInfo && c->NpcInfo->id == who && !c->isCompleted) return c;
    return nullptr;
  }
  /// The seat with `id`, or null.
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
  /// The centre of an interface object's rectangle.
  engine::Vec2 ScreenOf(engine::Transform* t) {
    return t->gameObject()->GetComponent<engine::UiRect>()->ScreenRect().center();
  }

  // ---- the finger ----

  void Press(engine::Vec2 at) {
    input().SetMousePosition(at);
    input().SetMouseButton(0, true);
    Frame();
  }
  /// Slides the pressed finger to `to` in even steps, one per frame.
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
  /// Drags `who`'s card onto the seat `seatId`.
  void Place(const std::string& who, const std::string& seatId) {
    Drag(Card(who), ScreenOf(Seat(seatId)));
  }

  // ---- what the player would have seen and felt ----

  int Logged(const std::string& text) { return engine::Log::Of(*engine).Count(text); }
  int Played(engine::HapticKind kind) {
    int n = 0;
    for (auto k : engine::Haptics::Of(*engine).played())
      if (k == kind) ++n;
    return n;
  }

  // Content outlives the engine that plays it: it is declared first, so it goes last. Fixtures
  // that keep their content elsewhere leave this null.
  std::unique_ptr<GameContent> content;
  std::unique_ptr<engine::Engine> engine;
  /// Called after every frame, for tests that watch something frame by frame.
  std::function<void()> onFrame;
};
