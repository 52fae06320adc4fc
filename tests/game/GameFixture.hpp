// Boots the whole game headless on the shipped content and a fresh save folder, and plays it
// through the input layer as a player would: taps on what is on the screen, drags of cards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/HomeScene.hpp"
#include "app/LevelScene.hpp"
#include "camera/SwipeControls.hpp"
#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "content/NpcInfo.hpp"
#include "content/SharedBool.hpp"
#include "content/SharedInt.hpp"
#include "level/DraggableObject.hpp"
#include "level/LevelManager.hpp"
#include "level/Slots.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/Prefs.hpp"
#include "platform/SaveFile.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Storage.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/UiRect.hpp"

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "pc-game-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    saveDir = buf.data();
  }
  void TearDown() override {
    Quit();
    std::error_code ec;
    std::filesystem::remove_all(saveDir, ec);
  }

  /// Starts the game: fresh content and engine on the save folder. `before` may write the save
  /// file and preferences first (a player who has played before).
  void Boot(std::function<void()> before = nullptr) {
    std::vector<std::string> problems;
    content = ContentLoader::Load(PC_DATA_DIR, problems);
    ASSERT_TRUE(content) << (problems.empty() ? "" : problems.front());
    engine = std::make_unique<engine::Engine>();
    engine::Log::Of(*engine).SetEcho(false);
    engine::Storage::Of(*engine).SetFolder(saveDir);
    HomeScene::Register(*engine, *content);
    LevelScene::Register(*engine, *content);
    if (before) before();
    engine->LoadSceneNow(HomeScene::kBuildIndex);
  }
  /// Ends the run: the engine goes first, then the content it played.
  void Quit() {
    engine.reset();
    content.reset();
  }

  // ---- time ----

  void Frame() { engine->Frame(kStep); }
  void Wait(float seconds) {
    int frames = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < frames; ++i)
      Frame();
  }
  /// Runs frames until `done` holds, at most `seconds`; returns whether it held.
  bool WaitUntil(const std::function<bool()>& done, float seconds = 10) {
    int frames = static_cast<int>(seconds / kStep);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  int Scene() const { return engine->activeSceneIndex(); }
  /// Waits until a scene load has completed and then `settle` seconds more.
  bool WaitForSceneLoad(float settle = 1.5f, float seconds = 15) {
    int loads = engine->sceneLoads();
    if (!WaitUntil([&] { return engine->sceneLoads() > loads; }, seconds)) return false;
    Wait(settle);
    return true;
  }

  // ---- what is on the screen ----

  engine::Input& input() { return engine::Input::Of(*engine); }
  engine::SceneObject* Named(const std::string& name) {
    for (auto& o : engine->objects())
      if (o && o->name() == name && o->activeInHierarchy() && !o->isDestroying()) return o.get();
    return nullptr;
  }
  engine::Vec2 Centre(const engine::SceneObject* o) {
    return o->GetComponent<engine::UiRect>()->ScreenRect().center();
  }
  /// Whether a tap at the centre of `o` would reach it (it is the top-most hit or under it).
  bool Reachable(engine::SceneObject* o) {
    if (!o || !o->GetComponent<engine::UiRect>()) return false;
    auto hits = engine::EventSystem::Of(*engine).RaycastAll(Centre(o));
    if (hits.empty()) return false;
    for (engine::Transform* t = hits.front().object->transform(); t; t = t->parent())
      if (t->gameObject() == o) return true;
    return false;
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
  void Tap(engine::Vec2 at) {
    Press(at);
    Release();
  }
  /// Whatever holds `o` has finished opening: every parent at full scale and full opacity.
  static bool FullyOpen(const engine::SceneObject* o) {
    for (const engine::Transform* t = o->transform()->parent(); t; t = t->parent())
      if (t->localScale().x < 0.999f || t->localScale().y < 0.999f) return false;
    return engine::CanvasGroup::EffectiveAlpha(o) > 0.999f;
  }
  /// Waits until the button named `name` can be reached by a tap and whatever holds it has
  /// finished opening, as a player would, then taps it.
  ::testing::AssertionResult TapButton(const std::string& name, float seconds = 10) {
    bool ready = WaitUntil(
        [&] {
          engine::SceneObject* o = Named(name);
          return Reachable(o) && FullyOpen(o);
        },
        seconds);
    if (!ready) return ::testing::AssertionFailure() << "no reachable '" << name << "' on screen";
    Frame();
    Tap(Centre(Named(name)));
    return ::testing::AssertionSuccess();
  }
  void Key(const std::string& key) {
    input().SetKey(key, true);
    Frame();
    input().SetKey(key, false);
    Frame();
  }

  // ---- level play ----

  LevelManager& lm() { return *LevelManager::Instance(); }
  DraggableObject* Card(const std::string& who) {
    for (auto* c : engine->FindObjectsOfType<DraggableObject>())
      if (c->NpcInfo && c->NpcInfo->id == who && !c->isCompleted) return c;
    return nullptr;
  }
  Slots* Seat(const std::string& id) {
    for (auto* s : engine->FindObjectsOfType<Slots>(true))
      if (s->gameObject()->name() == "Seat:" + id) return s;
    return nullptr;
  }
  engine::Vec2 ScreenOfSeat(Slots* seat) {
    engine::Vec3 p = engine::Camera::main(*engine)->WorldToScreenPoint(seat->HoldPos->position());
    return {p.x, p.y};
  }
  /// Drags the card of `who` onto seat `seatId` and lets the figure settle.
  void Place(const std::string& who, const std::string& seatId) {
    DraggableObject* card = Card(who);
    Slots* seat = Seat(seatId);
    ASSERT_NE(card, nullptr) << who;
    ASSERT_NE(seat, nullptr) << seatId;
    Press(Centre(card->gameObject()));
    MoveTo(ScreenOfSeat(seat));
    Wait(0.1f);
    Release();
    Wait(1.0f);
  }
  /// Wins the level at once (the development key C) and waits for the win panel's Next.
  void WinWithKeyC() { Key("C"); }
  /// Taps Next on the win panel and waits until the next scene has loaded and settled.
  void NextAndLoad() {
    ASSERT_TRUE(TapButton("NextButton", 15));
    ASSERT_TRUE(WaitForSceneLoad());
  }

  // ---- progress ----

  const ProgressValues& pv() const { return content->progress; }
  SharedInt* Int(const std::string& name) { return content->values.FindInt(name); }
  SharedBool* Bool(const std::string& name) { return content->values.FindBool(name); }
  int Logged(const std::string& text) { return engine::Log::Of(*engine).Count(text); }
  engine::Prefs& prefs() { return engine::Prefs::Of(*engine); }
  engine::SaveFile& save() { return engine::SaveFile::Of(*engine); }

  std::string saveDir;
  std::unique_ptr<GameContent> content;
  std::unique_ptr<engine::Engine> engine;
};
