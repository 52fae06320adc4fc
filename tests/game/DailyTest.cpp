// Today's puzzle from the home screen: it plays in a pack's setting, pays its coins once a day
// and keeps a streak; and once the last pack is won, one more table, and another.
#include "content/PlayDays.hpp"
#include "content/PlayModeValues.hpp"
#include "game/GameFixture.hpp"
#include "home/LevelLoader.hpp"
#include "level_ui/Uicontoller.hpp"
#include "platform/ui/Text.hpp"

namespace {

class Daily : public GameFixture {
 protected:
  // A player past the tutorial, on `today`; `more` may write the save file too.
  void BootOn(int today, std::function<void()> more = nullptr) {
    ASSERT_NO_FATAL_FAILURE(Boot([&] {
      prefs().SetInt("Tut", 1);
      save().SaveBool("DataTutorialDone", true);
      if (more) more();
      Set(content->modes.today, today);
    }));
    Wait(0.8f);
    ASSERT_EQ(Scene(), 0);
  }
  LevelLoader* Home() { return engine->FindObjectOfType<LevelLoader>(); }
  std::string HomeText(const engine::Ref<engine::Text>& t) {
    Frame();
    return t ? t->text : "";
  }
  // Starts the entry `button` and wins what it plays with every heart, back to the home screen.
  void PlayAndWin(const std::string& button, const std::string& title) {
    ASSERT_TRUE(TapButton(button));
    ASSERT_TRUE(WaitForSceneLoad());
    ASSERT_TRUE(lm().IsMadeLevel());
    EXPECT_EQ(lm().Uicontoller->LevelNoText->text, title);
    EXPECT_FALSE(lm().Icons.empty());
    WinWithKeyC();
    ASSERT_NO_FATAL_FAILURE(NextAndLoad());
    ASSERT_EQ(Scene(), 0);
  }

  const int day = PlayDays::DayNumber(2026, 12, 25);
};

TEST_F(Daily, TodaysPuzzlePaysOnceAndItsStreakSurvivesADayButNotAMissedOne) {
  ASSERT_NO_FATAL_FAILURE(BootOn(day));
  EXPECT_EQ(HomeText(Home()->DailyText), "New today");
  EXPECT_EQ(HomeText(Home()->StreakText), "Streak 0");
  const int coins = pv().coins->Value(), stars = pv().stars->Value();
  const int last = Int("Pack1LastPlayed")->Value();

  ASSERT_NO_FATAL_FAILURE(PlayAndWin("PlayDaily", "Daily puzzle"));
  EXPECT_EQ(pv().coins->Value(), coins + content->catalogue.R3);
  EXPECT_EQ(pv().stars->Value(), stars) << "stars open packs; the daily puzzle is in none";
  EXPECT_EQ(Int("Pack1LastPlayed")->Value(), last);
  EXPECT_EQ(HomeText(Home()->DailyText), "Done today");
  EXPECT_EQ(HomeText(Home()->StreakText), "Streak 1");
  EXPECT_EQ(save().LoadInt("DataDailyDone", -9), day);
  EXPECT_EQ(save().LoadInt("DataDailyStreak", -9), 1);

  // Solved again the same day: the same puzzle, no coins.
  auto hints = [&] {
    std::vector<std::string> texts;
    for (auto& set : content->made.HintOrders)
      for (auto& h : set)
        texts.push_back(h.text);
    return texts;
  };
  const std::vector<std::string> firstHints = hints();
  ASSERT_NO_FATAL_FAILURE(PlayAndWin("PlayDaily", "Daily puzzle"));
  EXPECT_EQ(pv().coins->Value(), coins + content->catalogue.R3);
  EXPECT_EQ(HomeText(Home()->StreakText), "Streak 1");
  EXPECT_EQ(hints(), firstHints);

  // The next day the streak goes on.
  Quit();
  ASSERT_NO_FATAL_FAILURE(BootOn(day + 1));
  EXPECT_EQ(HomeText(Home()->StreakText), "Streak 1") << "yesterday's still counts";
  ASSERT_NO_FATAL_FAILURE(PlayAndWin("PlayDaily", "Daily puzzle"));
  EXPECT_EQ(HomeText(Home()->StreakText), "Streak 2");
  EXPECT_EQ(pv().coins->Value(), coins + 2 * content->catalogue.R3);

  // A day missed: the streak is gone, and starts again with the next solved puzzle.
  Quit();
  ASSERT_NO_FATAL_FAILURE(BootOn(day + 3));
  EXPECT_EQ(HomeText(Home()->DailyText), "New today");
  EXPECT_EQ(HomeText(Home()->StreakText), "Streak 0");
  ASSERT_NO_FATAL_FAILURE(PlayAndWin("PlayDaily", "Daily puzzle"));
  EXPECT_EQ(HomeText(Home()->StreakText), "Streak 1");
}

TEST_F(Daily, AfterTheLastPackOneMoreTableFollowsAnother) {
  ASSERT_NO_FATAL_FAILURE(BootOn(day));
  EXPECT_FALSE(Named("PlayTable")) << "the table waits for the last pack";
  Quit();
  ASSERT_NO_FATAL_FAILURE(BootOn(day, [&] {
    for (int p = 1; p <= 4; ++p) {
      save().SaveBool("DataPack" + std::to_string(p) + "Unlocked", true);
      save().SaveInt("DataPack" + std::to_string(p) + "LastPlayed", 11);
    }
  }));
  ASSERT_TRUE(WaitUntil([&] { return Named("PlayTable") != nullptr; }, 1));
  EXPECT_EQ(HomeText(Home()->TableText), "Table 1");
  const int coins = pv().coins->Value();
  ASSERT_NO_FATAL_FAILURE(PlayAndWin("PlayTable", "Table 1"));
  const size_t firstSize = content->made.LevelOrder.size();
  EXPECT_EQ(Int("TablesWon")->Value(), 1);
  EXPECT_EQ(pv().coins->Value(), coins + content->catalogue.R3);
  EXPECT_EQ(HomeText(Home()->TableText), "Table 2");
  ASSERT_NO_FATAL_FAILURE(PlayAndWin("PlayTable", "Table 2"));
  EXPECT_EQ(Int("TablesWon")->Value(), 2);
  EXPECT_GE(content->made.LevelOrder.size(), firstSize);
  EXPECT_EQ(save().LoadInt("DataTablesWon", 0), 2);
}

}  // namespace
