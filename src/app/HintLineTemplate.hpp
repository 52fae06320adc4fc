// A line of the hint list: bullet, text, and the tutorial's pointer beside it.
#pragma once

#include "platform/Template.hpp"

/// Builds the hint line template the heads-up display creates lines from (its `TextPrefab`).
class HintLineTemplate {
 public:
  /// Line size, logical pixels: room is left at its left in the hint list's view for the
  /// tutorial pointer's swing.
  static constexpr float kWidth = 1000;
  static constexpr float kHeight = 58;
  /// The hint's text size, logical pixels: 14 CSS pixels on the narrowest (360 px) phone.
  static constexpr float kFontSize = 42;
  /// The pointer's resting centre from the line's left edge, and how far the bullet and the
  /// text move right while it shows (logical pixels).
  static constexpr float kArrowSwingRoom = 60;
  static constexpr float kArrowRoom = 90;

  /// Each instance: root "HintLine" (`HintTextContainer`, group opacity) > "Bullet", "Text",
  /// "HintArrow" (hidden) > "Arrow".
  static engine::Template Make();
};
