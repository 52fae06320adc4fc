// Each level's best stars: what a win adds to the stars value, and the shares an old save gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/LevelListData.hpp"
#include "content/LevelStars.hpp"
#include "content/ValueRegistry.hpp"

namespace {

// A catalogue of packs of `levels` levels each, with their last-played and best-stars values.
struct Packs {
  explicit Packs(const std::vector<int>& lastPlayed, int levels = 4) {
    stars = values.AddInt("Stars");
    shared = values.AddInt("StarsShared");
    for (size_t p = 0; p < lastPlayed.size(); ++p) {
      PackData pack;
      pack.WorldID = static_cast<int>(p);
      pack.LastPlayedLevelId = values.AddInt("Last" + std::to_string(p), lastPlayed[p]);
      for (int l = 0; l < levels; ++l) {
        pack.LevelsList.emplace_back();
        pack.BestStars.push_back(
            values.AddInt("Best" + std::to_string(p) + "_" + std::to_string(l)));
      }
      catalogue.AllPacks.push_back(pack);
    }
  }
  std::vector<int> Bests(size_t p) const {
    std::vector<int> out;
    for (const SharedInt* b : catalogue.AllPacks[p].BestStars)
      out.push_back(b->Value());
    return out;
  }
  ValueRegistry values;
  LevelListData catalogue;
  SharedInt* stars = nullptr;
  SharedInt* shared = nullptr;
};

TEST(LevelStars, AWinAddsOnlyTheStarsAboveTheLevelsBestAndNeverLowersIt) {
  struct Case {
    int best, hearts, added, bestAfter;
  } cases[] = {
      {0, 1, 1, 1},  // a first win counts whole
      {0, 3, 3, 3},  //
      {1, 3, 2, 3},  // a replay adds what beats the best
      {2, 2, 0, 2},  // equalling the best adds nothing
      {3, 1, 0, 3},  // a worse replay takes nothing away
  };
  for (const Case& c : cases) {
    Packs packs({3});
    const PackData& pack = packs.catalogue.AllPacks[0];
    pack.BestStars[1]->SetValue(c.best);
    EXPECT_EQ(LevelStars::RecordWin(pack, 1, c.hearts), c.added) << c.best << " then " << c.hearts;
    EXPECT_EQ(LevelStars::Best(pack, 1), c.bestAfter);
    EXPECT_EQ(LevelStars::Best(pack, 0), 0) << "the other levels keep theirs";
  }
}

TEST(LevelStars, APackWithoutBestValuesCountsEveryWinWhole) {
  PackData pack;
  pack.LevelsList.resize(3);
  EXPECT_EQ(LevelStars::RecordWin(pack, 1, 2), 2);
  EXPECT_EQ(LevelStars::RecordWin(pack, 1, 2), 2);
  EXPECT_EQ(LevelStars::Best(pack, 1), 0);
}

TEST(LevelStars, AnOldSaveSharesItsStarsEvenlyOverThePassedLevelsOnce) {
  struct Case {
    const char* what;
    std::vector<int> lastPlayed;
    int stars;
    std::vector<int> first, second;  // bests of packs 0 and 1 after loading
  } cases[] = {
      {"nothing passed", {1, 1}, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"rounded down", {3, 1}, 5, {2, 2, 0, 0}, {0, 0, 0, 0}},
      {"over two packs", {5, 3}, 13, {2, 2, 2, 2}, {2, 2, 0, 0}},
      {"at most three", {5, 1}, 40, {3, 3, 3, 3}, {0, 0, 0, 0}},
      {"a value beyond the pack", {9, 0}, 8, {2, 2, 2, 2}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Packs packs(c.lastPlayed);
    packs.stars->SetValue(c.stars);
    LevelStars::ShareOldStars(packs.catalogue, packs.stars, packs.shared);
    EXPECT_EQ(packs.Bests(0), c.first) << c.what;
    EXPECT_EQ(packs.Bests(1), c.second) << c.what;
    EXPECT_EQ(packs.stars->Value(), c.stars) << c.what << ": the total is untouched";
    EXPECT_EQ(packs.shared->Value(), 1) << c.what;

    // A second load (or a later scene) leaves what play has written since.
    packs.catalogue.AllPacks[0].BestStars[0]->SetValue(0);
    LevelStars::ShareOldStars(packs.catalogue, packs.stars, packs.shared);
    EXPECT_EQ(packs.catalogue.AllPacks[0].BestStars[0]->Value(), 0) << c.what;
  }
}

}  // namespace
