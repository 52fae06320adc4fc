// A pack: its card, its unlock price in stars, its progress values and its levels.
#pragma once

#include <string>
#include <vector>

#include "platform/Template.hpp"

class SharedBool;
class SharedInt;

/// Held by value in the catalogue. The shared values belong to the run's `ValueRegistry` and
/// outlive every scene.
struct PackData {
  /// Pack name on the pack card and the pack panels.
  std::string LevelTitle;
  /// Picture while unlocked, and on the new-pack panel.
  std::string WorldImage;
  /// Picture while locked, and on the buy and information panels.
  std::string WorldGreyImage;
  /// Stars at which the pack can be unlocked.
  int StarsNeeded = 0;
  /// The pack's unlocked flag.
  SharedBool* UnlockStatus = nullptr;
  /// The pack's progress counter (never above the number of levels).
  SharedInt* LastPlayedLevelId = nullptr;
  /// Each level's best stars (0..3), one value per level in `LevelsList` order; made by the
  /// content loader ("Pack<p>Level<l>Stars", saved). Empty in content that keeps none.
  std::vector<SharedInt*> BestStars;
  /// The pack's index in `AllPacks`.
  int WorldID = 0;
  /// The levels in play order; each builds a tree whose root carries a `LevelData`. Empty
  /// templates until the app installs the level builder (`GameContent::InstallLevelBuilder`).
  std::vector<engine::Template> LevelsList;
};
