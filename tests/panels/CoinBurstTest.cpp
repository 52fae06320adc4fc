// The next button pays the reward coin by coin and moves on at the fifth coin.
#include "panels/PanelsFixture.hpp"

using engine::HapticKind;

namespace {

// Plays level 02 to a three-heart win with a reward of `reward` coins, and opens the panel.
class NextButton : public PanelsFixture {
 protected:
  void WinWithReward(int reward) {
    LoadContent();
    content->catalogue.R3 = reward;
    Boot({.coins = 100});
    WinWith(3);
    Wait(1.25f + 0.5f + 2.6f);
    ASSERT_EQ(lm().CurrentLevelCoinReward, reward);
  }
  // Coins value, "Coins" preference and coins in flight at the frame the player moves on.
  struct AtContinuation {
    int frame = -1;
    int coins = 0;
    int stored = 0;
    int inFlight = 0;
  };
  AtContinuation PressNextAndWatch(float seconds, std::vector<int>& coinsEachFrame) {
    AtContinuation at;
    int frame = 0;
    onFrame = [&] {
      ++frame;
      coinsEachFrame.push_back(coins());
      if (at.frame < 0 && Logged("Coin Transfer Complete") > 0) {
        at = {frame, coins(), engine::Prefs::Of(*engine).GetInt("Coins", -1), CoinsInFlight()};
      }
    };
    Tap("NextButton");
    Wait(seconds);
    onFrame = nullptr;
    return at;
  }
};

}  // namespace

TEST_F(NextButton, PaysCoinByCoinAndMovesOnAtTheFifthWhileTheRestKeepPaying) {
  WinWithReward(20);
  std::vector<int> seen;
  AtContinuation at = PressNextAndWatch(3.5f, seen);
  ASSERT_GE(at.frame, 0);
  // The fifth coin arrives about 1.5 s after the press.
  EXPECT_NEAR(at.frame * kStep, 1.55f, 0.1f);
  EXPECT_EQ(at.coins, 105);
  EXPECT_EQ(at.stored, 105) << "every arriving coin is stored";
  EXPECT_GE(at.inFlight, 10) << "the later coins are still flying, or not even out";
  EXPECT_EQ(Logged("Load Next Level"), 1);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0], engine->activeSceneIndex());

  // One coin at a time, never two in one frame, up to the whole reward.
  for (size_t i = 1; i < seen.size(); ++i)
    EXPECT_LE(seen[i] - seen[i - 1], 1);
  EXPECT_EQ(coins(), 120);
  EXPECT_EQ(engine::Prefs::Of(*engine).GetInt("Coins", -1), 120);
  EXPECT_EQ(CoinsInFlight(), 0);
  EXPECT_EQ(Played(HapticKind::kLightImpact), 3 + 20) << "three landing stars, twenty coins";

  // The button works once per scene.
  Tap("NextButton");
  Wait(2.0f);
  EXPECT_EQ(coins(), 120);
  EXPECT_EQ(Logged("Load Next Level"), 1);
}

// Before: the coins still flying when the next level loaded were lost with the scene.
TEST_F(NextButton, ArrivesAtTheNextLevelWithTheWholeRewardPaid) {
  WinWithReward(20);
  SceneRequests::Off(*engine);  // the next level loads at the end of the frame
  const int loadsBefore = engine->sceneLoads();
  Tap("NextButton");
  Wait(1.7f);
  ASSERT_EQ(engine->sceneLoads(), loadsBefore + 1);
  EXPECT_EQ(coins(), 120);
  EXPECT_EQ(engine::Prefs::Of(*engine).GetInt("Coins", -1), 120);
  EXPECT_EQ(content->progress.currentLevel->Value(), 2);
  EXPECT_EQ(ui().LevelNoText->text, "Level 3");
  EXPECT_EQ(CoinsInFlight(), 0);
  EXPECT_FALSE(win().isEnabled);
}

TEST_F(NextButton, AFiveCoinRewardMovesOnWithTheLastCoin) {
  WinWithReward(5);
  std::vector<int> seen;
  AtContinuation at = PressNextAndWatch(2.5f, seen);
  ASSERT_GE(at.frame, 0);
  EXPECT_EQ(at.coins, 105);
  EXPECT_EQ(at.inFlight, 0);
  EXPECT_EQ(loads.size(), 1u);
}

// A reward below five coins used to leave the player on the win panel for good.
struct SmallReward {
  int coins;
};
class SmallRewards : public NextButton, public ::testing::WithParamInterface<SmallReward> {};

TEST_P(SmallRewards, MoveOnWhenTheLastCoinArrives) {
  const int reward = GetParam().coins;
  WinWithReward(reward);
  std::vector<int> seen;
  AtContinuation at = PressNextAndWatch(2.5f, seen);
  ASSERT_GE(at.frame, 0) << "the player moves on";
  EXPECT_EQ(at.coins, 100 + reward) << "with the whole reward paid";
  EXPECT_EQ(at.inFlight, 0);
  if (reward == 0) {
    EXPECT_LE(at.frame, 2) << "at once";
  }
  EXPECT_EQ(Logged("Load Next Level"), 1);
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_EQ(coins(), 100 + reward);
}

INSTANTIATE_TEST_SUITE_P(Coins, SmallRewards,
                         ::testing::Values(SmallReward{0}, SmallReward{1}, SmallReward{4}));

TEST_F(PanelsFixture, CoinsOfTheTablesFlyToTheCounterAndPayOneEach) {
  Boot({.coins = 10});
  ui().spawnCoinsOnTables(Seat("s2")->transform()->position());
  Frame();
  EXPECT_EQ(CoinsInFlight(), 2);
  Wait(1.0f);
  EXPECT_EQ(CoinsInFlight(), 0);
  EXPECT_EQ(coins(), 12);
  EXPECT_EQ(engine::Prefs::Of(*engine).GetInt("Coins", -1), -1) << "table coins are not stored";
}
