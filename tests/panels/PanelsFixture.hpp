// Boots a level scene of the panels test content headless and plays it to a win or a failure
// through the input layer, as a player would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ContentLoader.hpp"
#include "content/SharedInt.hpp"
#include "level/Compass.hpp"
#include "level_ui/FlyingCoin.hpp"
#include "level_ui/PanelAnimation.hpp"
#include "platform/Prefs.hpp"
#include "platform/Screen.hpp"
#include "platform/ui/Text.hpp"
#include "support/LevelScenePlay.hpp"
#include "support/SceneRequests.hpp"
#include "support/TestPaths.hpp"

/// Levels of tests/fixtures/panels: pack 0 has 01 (two sets: mia, leo | ana), 02 (all at once:
/// mia on s1, leo on s2, ana on s3) and 03 (three sets of one); pack 1 needs 20 stars.
class PanelsFixture : public ::testing::Test, public LevelScenePlay {
 protected:
  struct Start {
    int level = 1;
    int coins = 150;
    int stars = 0;
    int lenses = 1;
    int compasses = 1;
    /// The logical screen the level is played on (`engine::Screen`).
    engine::Vec2 screen{1080, 1920};
  };

  // The engine goes before `loads`, which its scene change service writes to.
  void TearDown() override { engine.reset(); }

  /// Loads the content; tests may change its tuning values before `Boot`.
  void LoadContent() {
    if (content) return;
    std::vector<std::string> problems;
    content = ContentLoader::Load(FixturesDir() + "/panels", problems);
    ASSERT_TRUE(content) << (problems.empty() ? "" : problems.front());
  }

  void Boot(Start s) {
    LoadContent();
    StartScene(*content, 0, [this, &s](engine::SaveFile& save) {
      save.SaveInt("DataCurrentWorld", 0);
      save.SaveInt("DataCurrentLevel", s.level);
      save.SaveInt("DataCoins", s.coins);
      save.SaveInt("DataStars", s.stars);
      save.SaveInt("DataLensPowerUp", s.lenses);
      save.SaveInt("DataCompassPowerUp", s.compasses);
      save.SaveBool("DataTutorialDone", true);
      engine::Screen::Of(*engine).SetSize(s.screen);
      // Scene loads are recorded, so that what the panels do after their last step stays visible.
      SceneRequests::On(*engine, loads);
    });
  }

  PanelAnimation& win() { return *ui().Winpanel->GetComponent<PanelAnimation>(); }
  PanelAnimation& fail() { return *ui().FailPanel->GetComponent<PanelAnimation>(); }
  Compass& compass() { return *lm().CompassController; }
  int coins() { return content->progress.coins->Value(); }

  // ---- the finger ----

  using ScenePlay::Tap;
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

  int CoinsInFlight() { return static_cast<int>(engine->FindObjectsOfType<FlyingCoin>().size()); }

  std::vector<int> loads;
};
