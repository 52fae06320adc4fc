// Plays a level scene headless through the input layer at a fixed frame step, as a player would:
// starts the scene and drags cards onto seats.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/LevelScene.hpp"
#include "content/GameContent.hpp"
#include "level/DraggableObject.hpp"
#include "level/LevelManager.hpp"
#include "level_ui/Uicontoller.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/SaveFile.hpp"
#include "support/ScenePlay.hpp"

/// Mixed into a test fixture next to its gtest base (see `ScenePlay` for the clock, the finger and
/// finding things).
class LevelScenePlay : public ScenePlay {
 protected:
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

  LevelManager& lm() { return *LevelManager::Instance(); }
  Uicontoller& ui() { return *lm().Uicontoller; }

  // ---- the finger ----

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
};
