// Boots a level scene of the test content headless and plays it through the input layer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ContentLoader.hpp"
#include "level/HintTextContainer.hpp"
#include "level/worldicon.hpp"
#include "level_ui/PanelAnimation.hpp"
#include "platform/Animator.hpp"
#include "platform/Outline.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "support/LevelScenePlay.hpp"
#include "support/TestPaths.hpp"

/// Levels of tests/fixtures/play: pack 0 (pack_1) has 01 two sets (mia, leo | ana), 02 all at
/// once (mia, leo, ana; a hint about mia and leo), 03 three sets of one; pack 1 (pack_2) has one
/// level (mia, leo) all at once. Seats s1, s2, s3 from left to right.
class LevelPlayFixture : public ::testing::Test, public LevelScenePlay {
 protected:
  struct Start {
    int pack = 0;
    int level = 0;
    bool tutorialDone = true;
    bool haptics = true;
  };

  void Boot(Start s) {
    std::vector<std::string> problems;
    content = ContentLoader::Load(FixturesDir() + "/play", problems);
    ASSERT_TRUE(content) << (problems.empty() ? "" : problems.front());
    StartScene(*content, s.pack, [&s](engine::SaveFile& save) {
      save.SaveInt("DataCurrentWorld", s.pack);
      save.SaveInt("DataCurrentLevel", s.level);
      save.SaveBool("DataTutorialDone", s.tutorialDone);
      save.SaveBool("Haptic", s.haptics);
    });
  }

  int CardsOf(const std::string& who) {
    int n = 0;
    for (auto* c : engine->FindObjectsOfType<DraggableObject>(true))
      if (c->NpcInfo && c->NpcInfo->id == who) ++n;
    return n;
  }
  HintTextContainer* Line(const std::string& text) {
    for (auto* h : engine->FindObjectsOfType<HintTextContainer>(true))
      if (h->infoText && h->infoText->text == text) return h;
    return nullptr;
  }
};
