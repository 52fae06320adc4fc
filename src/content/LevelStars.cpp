/*
 * Works out star counts straight from the shared values on each pack and keeps no state of its
 * own. Best clamps whatever it reads to 0..3, and both PackTotal and RecordWin read through it.
 * ShareOldStars uses Passed twice, first to find the share and then to choose the levels that get
 * it.
 */
#include "content/LevelStars.hpp"

#include <algorithm>

#include "content/LevelListData.hpp"
#include "content/PackData.hpp"
#include "content/SharedInt.hpp"

int LevelStars::Passed(const PackData& pack) {
  const int n = static_cast<int>(pack.LevelsList.size());
  return std::clamp(ValueOf(pack.LastPlayedLevelId) - 1, 0, n);
}

int LevelStars::Best(const PackData& pack, int level) {
  if (level < 0 || level >= static_cast<int>(pack.BestStars.size())) return 0;
  return std::clamp(ValueOf(pack.BestStars[static_cast<size_t>(level)]), 0, 3);
}

int LevelStars::PackTotal(const PackData& pack) {
  int total = 0;
  for (int l = 0; l < static_cast<int>(pack.BestStars.size()); ++l)
    total += Best(pack, l);
  return total;
}

int LevelStars::RecordWin(const PackData& pack, int level, int hearts) {
  hearts = std::clamp(hearts, 0, 3);
  // With no stored best there is nothing to compare against, so the whole win counts.
  if (level < 0 || level >= static_cast<int>(pack.BestStars.size()) ||
      !pack.BestStars[static_cast<size_t>(level)])
    return hearts;
  const int best = Best(pack, level);
  if (hearts <= best) return 0;
  pack.BestStars[static_cast<size_t>(level)]->SetValue(hearts);
  // Going from a best of 1 to 3 hearts stores 3 and returns 2.
  return hearts - best;
}

void LevelStars::ShareOldStars(const LevelListData& catalogue, const SharedInt* stars,
                               SharedInt* shared) {
  if (!shared || shared->Value() != 0) return;
  int passed = 0;
  for (const PackData& pack : catalogue.AllPacks)
    passed += Passed(pack);
  // 7 stars over 3 passed levels give 7 / 3 = 2 each; the test also avoids dividing by zero.
  const int share = passed > 0 ? std::clamp(ValueOf(stars) / passed, 0, 3) : 0;
  for (const PackData& pack : catalogue.AllPacks) {
    const int n = std::min(Passed(pack), static_cast<int>(pack.BestStars.size()));
    for (int l = 0; l < n; ++l)
      // A best already above the share (written by a newer game) stays.
      if (SharedInt* best = pack.BestStars[static_cast<size_t>(l)]; best && best->Value() < share)
        best->SetValue(share);
  }
  // Set even when no level was passed, so the next call returns at the top.
  shared->SetValue(1);
}
