// The game's sound effects, synthesized in code: short, soft and in one key, like the pictures.
#pragma once

#include <string>
#include <vector>

/// Mono samples in -1..1. Names: "press" (a card picked up), "right" (the right seat), "wrong"
/// (a wrong seat), "coin", "star", "win", "fail", "button"; "right_seat" and "wrong_seat" are
/// the same as "right" and "wrong".
class SoundArt {
 public:
  static constexpr int kSampleRate = 44100;
  /// Every effect's name.
  static const std::vector<std::string>& Names();
  /// The samples of `name` at `sampleRate` per second; empty for an unknown name.
  static std::vector<float> Synthesize(const std::string& name, int sampleRate = kSampleRate);
};
