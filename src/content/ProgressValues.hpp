// The progress values by role: which shared value is the coins value, the stars value, ...
#pragma once

#include <array>

class SharedBool;
class SharedEvent;
class SharedInt;

/// Resolved from values.json's "roles" when content loads; every pointer is set in loaded content
/// and belongs to the run's `ValueRegistry`. Scene builders wire these into the fields that refer
/// to each role. Per-pack values are on each `PackData`.
struct ProgressValues {
  SharedInt* coins = nullptr;
  SharedInt* stars = nullptr;
  SharedInt* currentPack = nullptr;
  SharedInt* currentLevel = nullptr;
  SharedInt* autoUnlock = nullptr;
  SharedInt* lensCount = nullptr;
  SharedInt* compassCount = nullptr;
  SharedBool* tutorialDone = nullptr;
  SharedBool* buyTutorial = nullptr;
  SharedBool* unlockShown = nullptr;
  /// Tutorial step flags 1 to 4 (index 0 is step 1).
  std::array<SharedBool*, 4> tutorialSteps{};

  // Made by the content loader itself, whatever values.json declares (so no content names them):
  /// 1 once every level keeps its own best stars ("StarsShared", saved; see `LevelStars`).
  SharedInt* starsShared = nullptr;
  /// The pack whose level strip started the level being played, -1 on the road ("ReplayPack",
  /// not saved: a restart begins on the road).
  SharedInt* replayPack = nullptr;

  /// The events connecting play and the tutorial ("PlacementEvent", "MoveEvent", "ZoomEvent").
  SharedEvent* PlacementEvent = nullptr;
  SharedEvent* MoveEvent = nullptr;
  SharedEvent* ZoomEvent = nullptr;
};
