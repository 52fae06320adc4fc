// Every shipped level played as a player would: the real level scene, headless, a finger on
// the input layer at a fixed step. Each card in tray order goes to its seat; a sample of levels
// first takes one wrong seat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ContentLoader.hpp"
#include "support/LevelScenePlay.hpp"

namespace {

struct ShippedLevel {
  int pack = 0;
  int level = 0;
  bool wrongFirst = false;  // drop the first card on a wrong seat once
};

void PrintTo(const ShippedLevel& l, std::ostream* os) {
  *os << "pack " << l.pack + 1 << " level " << l.level + 1;
}

class ShippedPlay : public testing::TestWithParam<ShippedLevel>, public LevelScenePlay {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> problems;
    shipped = ContentLoader::Load(PC_DATA_DIR, problems).release();
    for (const auto& p : problems)
      ADD_FAILURE() << p;
  }
  static void TearDownTestSuite() {
    delete shipped;
    shipped = nullptr;
  }

  void Boot(int pack, int level) {
    StartScene(*shipped, pack, [pack, level](engine::SaveFile& save) {
      save.SaveInt("DataCurrentWorld", pack);
      save.SaveInt("DataCurrentLevel", level);
      // The tutorial locks the camera and guides the first cards: these runs play as a player
      // who has finished it.
      save.SaveBool("DataTutorialDone", true);
    });
  }

  DraggableObject* FirstCard() {
    for (const auto& c : lm().Icons)
      if (c) return c.get();
    return nullptr;
  }
  /// A free seat that is not `card`'s own: a spare seat, or one a later card belongs on.
  Slots* WrongSeatFor(DraggableObject* card) {
    for (auto* s : engine->FindObjectsOfType<Slots>(false))
      if (s != card->CorrectSlot.get() && !s->itemplaced && s->colEnabled()) return s;
    return nullptr;
  }

  /// Waits until the tray offers a card again (the next set comes in 0.085 s steps), or the
  /// level ends.
  DraggableObject* NextCard() {
    for (int i = 0; i < 180 && !lm().isGameWin; ++i) {
      if (DraggableObject* c = FirstCard(); c && c->can_Be_Selected) return c;
      Frame();
    }
    return lm().isGameWin ? nullptr : FirstCard();
  }

  // Loaded once for all levels; the engines that play it come and go.
  static GameContent* shipped;
};

GameContent* ShippedPlay::shipped = nullptr;

TEST_P(ShippedPlay, SeatingEveryCardOnItsSeatWinsTheLevel) {
  const ShippedLevel& l = GetParam();
  ASSERT_NE(shipped, nullptr);
  Boot(l.pack, l.level);
  // Zoomed out, the whole level shows above the tray and the hint list.
  for (auto* s : engine->FindObjectsOfType<Slots>(false)) {
    engine::Vec2 at = ScreenOf(s);
    EXPECT_TRUE(at.x > 40 && at.x < 1040 && at.y > 880 && at.y < 1880)
        << s->gameObject()->name() << " is at " << at.x << ", " << at.y << " on the screen";
  }
  int expectedHearts = 3;
  if (l.wrongFirst) {
    DraggableObject* card = NextCard();
    ASSERT_NE(card, nullptr);
    Slots* wrong = WrongSeatFor(card);
    ASSERT_NE(wrong, nullptr) << "no free wrong seat for " << card->NpcInfo->id;
    Drag(card, ScreenOf(wrong));
    // The figure falls, the heart goes at the end of the fall, the card comes home.
    Wait(2.4f);
    ASSERT_EQ(ui().HeartCount, 2) << card->NpcInfo->id << " was dropped on a wrong seat";
    expectedHearts = 2;
  }
  int placed = 0;
  while (DraggableObject* card = NextCard()) {
    Slots* seat = card->CorrectSlot.get();
    ASSERT_NE(seat, nullptr);
    engine::Vec2 at = ScreenOf(seat);
    // The seat must be in the part of the screen the level is seen in.
    ASSERT_TRUE(at.x > 0 && at.x < 1080 && at.y > 700 && at.y < 1920)
        << card->NpcInfo->id << "'s seat is at " << at.x << ", " << at.y << " on the screen";
    Drag(card, at);
    ASSERT_TRUE(card->isCompleted) << card->NpcInfo->id << " did not settle on its seat at " << at.x << "," << at.y;
    ++placed;
    Wait(0.3f);
    ASSERT_LT(placed, 30);
  }
  Wait(0.5f);
  EXPECT_TRUE(lm().isGameWin);
  EXPECT_FALSE(lm().isGameFail);
  EXPECT_EQ(ui().HeartCount, expectedHearts);
  EXPECT_EQ(engine::Log::Of(*engine).Count("Level Completed"), 1);
}

std::vector<ShippedLevel> AllLevels() {
  std::vector<ShippedLevel> all;
  for (int p = 0; p < 4; ++p)
    for (int i = 0; i < 10; ++i)
      all.push_back({p, i, false});
  // One wrong seat first: a small, a large set-by-set and an all-at-once level of each pack.
  for (int p = 0; p < 4; ++p)
    for (int i : {1, 5, 6})
      all.push_back({p, i, true});
  return all;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedPlay, testing::ValuesIn(AllLevels()),
                         [](const testing::TestParamInfo<ShippedLevel>& info) {
                           return "Pack" + std::to_string(info.param.pack + 1) + "Level" +
                                  std::to_string(info.param.level + 1) +
                                  (info.param.wrongFirst ? "OneWrongFirst" : "");
                         });

}  // namespace
