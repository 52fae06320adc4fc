// Every hint in sight: on a 20:9 phone (1080 x 2400 logical pixels) each shipped level shows
// every line of every hint set it lists without scrolling, from its first set to its last, as a
// player seats its cards one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/HintTextContainer.hpp"
#include "level_ui/DisplayLayout.hpp"
#include "platform/Screen.hpp"
#include "platform/ui/UiRect.hpp"
#include "support/LevelScenePlay.hpp"
#include "support/ShippedContent.hpp"

namespace {

class ShippedHintsInSight : public testing::TestWithParam<ShippedLevel>, public LevelScenePlay {
 protected:
  void SetUp() override { shipped = ShippedContent(); }

  /// Every listed line lies inside the hint list's view, and the list does not scroll.
  void ExpectEveryLineInSight(const std::string& when) {
    auto layouts = engine->FindObjectsOfType<DisplayLayout>();
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_TRUE(layouts.front()->rects().hintsFit) << when << ": the hint list scrolls";
    const engine::Rect view = layouts.front()->hintView->ScreenRect();
    int shown = 0;
    for (auto* line : engine->FindObjectsOfType<HintTextContainer>()) {
      const engine::Rect r = line->gameObject()->GetComponent<engine::UiRect>()->ScreenRect();
      // A solved line shrinks away off the list.
      if (r.height < 1) continue;
      ++shown;
      EXPECT_TRUE(r.y >= view.y - 1 && r.yMax() <= view.yMax() + 1)
          << when << ": a line is out of sight at " << r.y << ".." << r.yMax() << " in " << view.y
          << ".." << view.yMax();
    }
    EXPECT_GT(shown, 0) << when << ": no hint listed";
  }

  DraggableObject* NextCard() {
    for (int i = 0; i < 180 && !lm().isGameWin; ++i) {
      for (const auto& c : lm().Icons)
        if (c && c->can_Be_Selected) return c.get();
      Frame();
    }
    return nullptr;
  }

  GameContent* shipped = nullptr;
};

}  // namespace

TEST_P(ShippedHintsInSight, EveryHintSetShowsWholeOnA20To9Phone) {
  const ShippedLevel& l = GetParam();
  ASSERT_NE(shipped, nullptr);
  StartScene(*shipped, l.pack, [&](engine::SaveFile& save) {
    save.SaveInt("DataCurrentWorld", l.pack);
    save.SaveInt("DataCurrentLevel", l.level);
    save.SaveBool("DataTutorialDone", true);
    engine::Screen::Of(*engine).SetSize({1080, 2400});
  });
  ExpectEveryLineInSight("at the start");
  int placed = 0;
  while (DraggableObject* card = NextCard()) {
    Drag(card, ScreenOf(card->CorrectSlot.get()));
    ASSERT_TRUE(card->isCompleted) << card->NpcInfo->id << " did not settle";
    Wait(0.5f);
    if (lm().isGameWin) break;
    ExpectEveryLineInSight("after " + std::to_string(++placed) + " seated");
    ASSERT_LT(placed, 30);
  }
  EXPECT_TRUE(lm().isGameWin);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedHintsInSight, testing::ValuesIn(EveryShippedLevel()),
                         ShippedLevelName);
