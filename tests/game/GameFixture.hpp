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
#include "support/ScenePlay.hpp"
#include "support/TestPaths.hpp"

class GameFixture : public ::testing::Test, public ScenePlay {
 protected:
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
    content = ContentLoader::Load(ShippedDataDir(), problems);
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

  // ---- scenes ----

  int Scene() const { return engine->activeSceneIndex(); }
  /// Waits until a scene load has completed and then `settle` seconds more.
  bool WaitForSceneLoad(float settle = 1.5f, float seconds = 15) {
    int loads = engine->sceneLoads();
    if (!WaitUntil([&] { return engine->sceneLoads() > loads; }, seconds)) return false;
    Wait(settle);
    return true;
  }

  // ---- what is on the screen ----

  /// Whether a tap at the centre of `o` would reach it (it is the top-most hit or under it).
  bool Reachable(engine::SceneObject* o) {
    if (!o || !o->GetComponent<engine::UiRect>()) return false;
    auto hits = engine::EventSystem::Of(*engine).RaycastAll(ScreenOf(o));
    if (hits.empty()) return false;
    for (engine::Transform* t = hits.front().object->transform(); t; t = t->parent())
      if (t->gameObject() == o) return true;
    return false;
  }

  // ---- buttons ----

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
    Tap(ScreenOf(Named(name)));
    return ::testing::AssertionSuccess();
  }

  // ---- level play ----

  LevelManager& lm() { return *LevelManager::Instance(); }
  /// Drags the card of `who` onto seat `seatId` and lets the figure settle.
  void Place(const std::string& who, const std::string& seatId) {
    DraggableObject* card = Card(who);
    Slots* seat = Seat(seatId);
    ASSERT_NE(card, nullptr) << who;
    ASSERT_NE(seat, nullptr) << seatId;
    Press(ScreenOf(card));
    MoveTo(ScreenOf(seat));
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
  engine::Prefs& prefs() { return engine::Prefs::Of(*engine); }
  engine::SaveFile& save() { return engine::SaveFile::Of(*engine); }

  std::string saveDir;
};
