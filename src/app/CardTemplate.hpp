// The character card of the tray: body, face with portrait and name, and its pointer wiring.
#pragma once

#include "platform/Template.hpp"

/// Builds the card template the heads-up display creates cards from (its `IconPrefab`).
class CardTemplate {
 public:
  /// Card size, logical pixels.
  static constexpr float kWidth = 120;
  static constexpr float kHeight = 135;
  /// Scale the body starts at, before the tray's pop-in brings it to 0.95.
  static constexpr float kStartScale = 0.3f;

  /// The template. `groundLayerMask` is the level ground's layer mask for the drag ray cast.
  /// Each instance: root "Card" (`DraggableObject`, pointer down and up wired to `PointerDown`
  /// and `PointerUp`) > "Visual" (the body) > "Face" (`M_Visual`) > "Portrait", "Name".
  static engine::Template Make(int groundLayerMask);
};
