// Haptics in the browser: each feedback kind as a short pattern for the Vibration API.
#pragma once

#include <vector>

#include "platform/Haptics.hpp"

namespace engine {

/// Phones whose browser has `navigator.vibrate` buzz; everywhere else nothing happens and nothing
/// is reported. Browsers ignore vibration until the player has touched the page once.
class WebVibration {
 public:
  /// Whether this browser has the Vibration API.
  static bool Available();
  /// The pattern for `kind`: on and off times in milliseconds, starting with on. Empty for
  /// `kNone`.
  static std::vector<int> Pattern(HapticKind kind);
  /// Buzzes `kind`'s pattern where the browser can.
  static void Play(HapticKind kind);
};

}  // namespace engine
