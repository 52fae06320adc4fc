// The one seedable random source of the game (--seed).
#pragma once

#include <cstdint>

namespace engine {

class Engine;

/// A small, fast generator (xoshiro128**) that gives the same numbers for the same seed on
/// every platform.
class Random {
 public:
  static Random& Of(Engine& e);
  explicit Random(uint32_t seed = 1) { Seed(seed); }

  void Seed(uint32_t seed);
  /// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// A number in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  /// A number in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  uint32_t Next();

 private:
  uint32_t s_[4];
};

}  // namespace engine
