// A won level's result (passed, the pack's counter, the stars and the coin reward) is on disk
// from the moment of the win, whenever the player quits or the game is killed afterwards, while
// the win panel still counts the stars up and the coins still fly in one by one.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "content/LevelListData.hpp"
#include "game/GameFixture.hpp"
#include "home/LevelIcon.hpp"
#include "home/LevelLoader.hpp"
#include "home/NewWorldUnlockPanel.hpp"
#include "level_ui/PanelAnimation.hpp"
#include "level_ui/Uicontoller.hpp"

namespace {

struct QuitMoment {
  const char* name;
  /// Seconds after the win before Next is tapped; negative: Next is never tapped.
  float beforeNext;
  /// Seconds after Next (or after the win when Next is never tapped) before the quit.
  float after;
  friend void PrintTo(const QuitMoment& m, std::ostream* os) { *os << m.name; }
};

class SaveOnDisk : public GameFixture {
 protected:
  /// The save file as it lies on disk now, as a kill would leave it.
  nlohmann::json OnDisk() {
    std::ifstream in(std::filesystem::path(saveDir) / engine::SaveFile::kFileName);
    return nlohmann::json::parse(in, nullptr, false);
  }
  static int IntIn(const nlohmann::json& doc, const char* key) {
    return doc.contains(key) && doc[key].is_number_integer() ? doc[key].get<int>() : -999;
  }
};

class WinResult : public SaveOnDisk, public ::testing::WithParamInterface<QuitMoment> {};

TEST_P(WinResult, IsOnDiskWholeAtEveryMomentAfterTheWin) {
  const QuitMoment& at = GetParam();
  ASSERT_NO_FATAL_FAILURE(Boot());
  Wait(1.5f);
  ASSERT_EQ(Scene(), 1);  // a new player starts in the first level
  ASSERT_TRUE(WaitUntil([&] { return !lm().Icons.empty(); }));
  const int coins = pv().coins->Value();
  const int stars = pv().stars->Value();
  const int reward = content->catalogue.R3;  // three hearts left

  WinWithKeyC();
  // Coins still show what the player had: the reward only arrives with the burst.
  EXPECT_EQ(pv().coins->Value(), coins);
  if (at.beforeNext >= 0) {
    Wait(at.beforeNext);
    ASSERT_TRUE(TapButton("NextButton", 15));
  }
  Wait(at.after);

  // Killed now: the file holds the whole result.
  const nlohmann::json disk = OnDisk();
  ASSERT_TRUE(disk.is_object());
  EXPECT_EQ(IntIn(disk, "DataCurrentLevel"), 1);
  EXPECT_EQ(IntIn(disk, "DataPack1LastPlayed"), 2);
  EXPECT_EQ(IntIn(disk, "DataStars"), stars + 3);
  EXPECT_EQ(IntIn(disk, "DataCoins"), coins + reward);
  // What the screen shows never runs ahead of the file.
  EXPECT_LE(pv().coins->Value(), coins + reward);

  // Quit normally and start again: everything is there, once.
  Quit();
  ASSERT_NO_FATAL_FAILURE(Boot());
  Frame();
  EXPECT_EQ(pv().currentLevel->Value(), 1);
  EXPECT_EQ(Int("Pack1LastPlayed")->Value(), 2);
  EXPECT_EQ(pv().stars->Value(), stars + 3);
  EXPECT_EQ(pv().coins->Value(), coins + reward);
}

INSTANTIATE_TEST_SUITE_P(Saves, WinResult,
                         ::testing::Values(QuitMoment{"RightAtTheWin", -1, 0.0f},
                                           QuitMoment{"WhileTheFiguresCelebrate", -1, 0.6f},
                                           QuitMoment{"WhileTheStarsCountUp", -1, 2.6f},
                                           QuitMoment{"OnTheOpenWinPanel", -1, 6.0f},
                                           QuitMoment{"AsTheCoinsSpringOut", 4.0f, 0.3f},
                                           QuitMoment{"WithSomeCoinsPaid", 4.0f, 1.3f},
                                           QuitMoment{"InTheNextLevel", 4.0f, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WinResult, TheBurstStillPaysCoinByCoinOnTheScreenAndTheFileNeverChangesMeanwhile) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  Wait(1.5f);
  ASSERT_TRUE(WaitUntil([&] { return !lm().Icons.empty(); }));
  const int coins = pv().coins->Value();
  const int reward = content->catalogue.R3;
  WinWithKeyC();
  const std::string saved = OnDisk().dump();
  ASSERT_TRUE(TapButton("NextButton", 15));
  // Watch the counter rise one coin at a time until the next level takes over (the coins still
  // in flight then are paid at once, as they always were).
  const int loads = engine->sceneLoads();
  int shown = pv().coins->Value();
  int steps = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const int now = pv().coins->Value();
        if (now != shown && engine->sceneLoads() == loads) {
          EXPECT_EQ(now, shown + 1) << "one coin per arrival";
          ++steps;
        }
        shown = now;
        EXPECT_EQ(OnDisk().dump(), saved);
        return engine->sceneLoads() > loads && now == coins + reward;
      },
      10));
  EXPECT_GE(steps, 5);
  EXPECT_EQ(pv().coins->Value(), coins + reward);
}

TEST_F(WinResult, HomeFromTheWinPanelBringsTheWholeRewardAlong) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  Wait(1.5f);
  ASSERT_TRUE(WaitUntil([&] { return !lm().Icons.empty(); }));
  const int coins = pv().coins->Value();
  WinWithKeyC();
  Wait(3.0f);
  lm().LoadHomeScreen();  // the win panel's home button, without paying through the burst
  ASSERT_TRUE(WaitForSceneLoad());
  EXPECT_EQ(pv().coins->Value(), coins + content->catalogue.R3);
}

// The last level of a pack opens the next one: that unlock is part of the win's one write, so a
// player who quits (or is killed, or goes home) between the win and Next finds the pack open.
struct LeaveAfterTheLastWin {
  const char* name;
  /// Seconds after the win before the engine is torn down.
  float after;
  /// Home from the win panel first, instead of Next.
  bool home;
  friend void PrintTo(const LeaveAfterTheLastWin& m, std::ostream* os) { *os << m.name; }
};

class PackEndWin : public SaveOnDisk {
 protected:
  /// A player at the first pack's last level, from the home screen's Play.
  void BootAtTheLastLevel() {
    ASSERT_NO_FATAL_FAILURE(Boot([this] {
      prefs().SetInt("Tut", 1);
      save().SaveBool("DataTutorialDone", true);
      save().SaveInt("DataStars", 27);
      save().SaveInt("DataPack1LastPlayed", 10);
    }));
    Wait(0.8f);
    ASSERT_EQ(Scene(), 0);
    ASSERT_TRUE(TapButton("loadscene"));
    ASSERT_TRUE(WaitForSceneLoad());
    ASSERT_EQ(Scene(), 1);
    ASSERT_EQ(pv().currentLevel->Value(), 9);
    ASSERT_EQ(content->catalogue.AllPacks[0].LevelsList.size(), 10u);
    ASSERT_TRUE(WaitUntil([&] { return !lm().Icons.empty(); }));
    ASSERT_FALSE(Bool("Pack2Unlocked")->Value());
  }
  LevelIcon* PackCard(int index) {
    auto* home = engine->FindObjectOfType<LevelLoader>();
    if (!home || index >= static_cast<int>(home->Alllevelicons.size())) return nullptr;
    return home->Alllevelicons[static_cast<size_t>(index)].get();
  }
};

class PackEndWinLeft : public PackEndWin,
                       public ::testing::WithParamInterface<LeaveAfterTheLastWin> {};

TEST_P(PackEndWinLeft, FindsTheNextPackOpenOnTheNextStart) {
  const LeaveAfterTheLastWin& at = GetParam();
  ASSERT_NO_FATAL_FAILURE(BootAtTheLastLevel());
  WinWithKeyC();
  Wait(at.after);
  if (at.home) {
    lm().LoadHomeScreen();
    ASSERT_TRUE(WaitForSceneLoad(0.5f));
  }
  EXPECT_EQ(Logged("New World Unlocking"), 0) << "Next was never pressed";
  const nlohmann::json disk = OnDisk();
  ASSERT_TRUE(disk.is_object());
  EXPECT_EQ(disk.value("DataPack2Unlocked", false), true);
  EXPECT_EQ(IntIn(disk, "DataPack1LastPlayed"), 11);
  EXPECT_EQ(IntIn(disk, "DataStars"), 30);

  Quit();
  ASSERT_NO_FATAL_FAILURE(Boot());
  Wait(0.8f);
  ASSERT_EQ(Scene(), 0);
  EXPECT_TRUE(Bool("Pack2Unlocked")->Value());
  ASSERT_NE(PackCard(1), nullptr);
  EXPECT_TRUE(PackCard(1)->IsUnlocked());
  EXPECT_FALSE(PackCard(1)->Lock->activeSelf());
  EXPECT_FALSE(Bool("Pack3Unlocked")->Value());
}

INSTANTIATE_TEST_SUITE_P(Saves, PackEndWinLeft,
                         ::testing::Values(LeaveAfterTheLastWin{"RightAtTheWin", 0.0f, false},
                                           LeaveAfterTheLastWin{"OnTheOpenWinPanel", 5.0f, false},
                                           LeaveAfterTheLastWin{"HomeFromTheWinPanel", 5.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackEndWin, NextStillAnnouncesThePackTheWinUnlocked) {
  ASSERT_NO_FATAL_FAILURE(BootAtTheLastLevel());
  WinWithKeyC();
  EXPECT_TRUE(Bool("Pack2Unlocked")->Value());
  const int loads = engine->sceneLoads();
  ASSERT_TRUE(TapButton("NextButton", 15));
  ASSERT_TRUE(WaitUntil([&] { return Logged("New World Unlocking") == 1; }));
  EXPECT_EQ(pv().autoUnlock->Value(), 1);
  EXPECT_EQ(pv().currentLevel->Value(), 0);
  auto* panel = engine->FindObjectOfType<NewWorldUnlockPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->CanvasGroup->gameObject()->activeSelf());
  EXPECT_EQ(engine->sceneLoads(), loads) << "the panel shows in the level, no scene is loaded";
}

}  // namespace
