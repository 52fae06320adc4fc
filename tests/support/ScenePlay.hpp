// Plays real scenes headless through the input layer at a fixed frame step, as a player would:
// the clock, the finger, and finding on the screen what the player would look for.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/GameContent.hpp"
#include "content/NpcInfo.hpp"
#include "level/DraggableObject.hpp"
#include "level/Slots.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Haptics.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/UiRect.hpp"
#include "support/Clock.hpp"

/// Mixed into a test fixture next to its gtest base; the fixture makes `engine` (and `content`,
/// when it plays content). Positions are logical pixels on the screen.
class ScenePlay {
 protected:
  static constexpr float kStep = testkit::kStep;

  // ---- the clock ----

  /// One frame of `kStep` seconds, then `onFrame` when set.
  void Frame() { testkit::RunFrames(*engine, 1, onFrame); }
  /// `frames` frames.
  void Step(int frames = 1) { testkit::RunFrames(*engine, frames, onFrame); }
  /// Frames for `seconds`, to the nearest whole frame.
  void Wait(float seconds) { testkit::RunFor(*engine, seconds, onFrame); }
  /// Runs frames until `done` holds, at most `seconds`; returns whether it held.
  bool WaitUntil(const std::function<bool()>& done, float seconds = 10) {
    return testkit::RunUntil(*engine, done, seconds, onFrame);
  }

  // ---- the finger ----

  engine::Input& input() { return engine::Input::Of(*engine); }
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
  /// Press and release, one frame each.
  void Tap(engine::Vec2 at) {
    Press(at);
    Release();
  }
  /// Presses `key` for one frame and lets go for one.
  void Key(const std::string& key) {
    input().SetKey(key, true);
    Frame();
    input().SetKey(key, false);
    Frame();
  }

  // ---- finding things as the player sees them ----

  /// The first active object named `name` that is not being destroyed, or null.
  engine::SceneObject* Named(const std::string& name) {
    for (auto& o : engine->objects())
      if (o && o->name() == name && o->activeInHierarchy() && !o->isDestroying()) return o.get();
    return nullptr;
  }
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
  /// The centre of an interface object's rectangle.
  engine::Vec2 ScreenOf(const engine::SceneObject* o) {
    return o->GetComponent<engine::UiRect>()->ScreenRect().center();
  }
  engine::Vec2 ScreenOf(engine::Transform* t) { return ScreenOf(t->gameObject()); }
  engine::Vec2 ScreenOf(DraggableObject* card) { return ScreenOf(card->gameObject()); }
  /// Where the main camera shows the seat's hold point.
  engine::Vec2 ScreenOf(Slots* seat) {
    engine::Vec3 p = engine::Camera::main(*engine)->WorldToScreenPoint(seat->HoldPos->position());
    return {p.x, p.y};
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
