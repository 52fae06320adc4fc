// The catalogue: every pack and the game-wide tuning values.
#pragma once

#include <vector>

#include "content/PackData.hpp"
#include "platform/Math.hpp"

/// One per run, shared by the home screen and every level scene.
class LevelListData {
 public:
  // ---- fields, in declaration order ----

  /// Every pack, in home-screen order; a pack's position is its index (its `WorldID`).
  std::vector<PackData> AllPacks;
  /// Seconds one compass use runs.
  float compassTimer = 0;
  /// Text colour of a solved hint line.
  engine::Color SolvedHintColor{0, 0, 0, 0};
  /// Read by no one: the level scene's `PlayOnValue` is the price in use.
  int PlayOnButtonValue = 0;
  /// Coins for one lens while none is in stock.
  int LensPowerUpCost = 0;
  /// Coins for one compass while none is in stock.
  int CompassPowerUpCost = 0;
  /// World units the camera's follow target moves per logical pixel of drag.
  float DragSensitivity = 0;
  /// Coin rewards for a win with 1 (or any count other than 2 or 3), 2 and 3 hearts left.
  int R1 = 0;
  int R2 = 0;
  int R3 = 0;
};
