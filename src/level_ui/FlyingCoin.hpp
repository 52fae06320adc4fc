// A coin of a coin burst, on its way to the coin counter.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"

/// Added by the coin bursts to every coin they spawn; lives until the coin arrives (when its
/// object is destroyed), so the coins in flight are the live `FlyingCoin`s.
class FlyingCoin : public engine::Component {
 public:
  ~FlyingCoin() override;

  /// A reward coin (pays, writes "Coins", counts towards the continuation); false for a coin of
  /// the tables.
  bool isReward = true;
  /// Where the coin springs to first (logical pixels).
  engine::Vec3 ScatterPoint;
  /// Where it ends: the counter's place when the coin was spawned (logical pixels).
  engine::Vec3 TargetPoint;
};
