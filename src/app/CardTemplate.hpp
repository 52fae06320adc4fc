// The character card of the tray: body, face with portrait and name, and its pointer wiring.
#pragma once

#include "platform/Template.hpp"

/// Builds the card template the heads-up display creates cards from (its `IconPrefab`).
class CardTemplate {
 public:
  /// The drawn card's size, logical pixels: at the tray's 0.95 it is 137 wide, 46 CSS pixels on
  /// the narrowest phone.
  static constexpr float kWidth = 144;
  static constexpr float kHeight = 168;
  /// The card's touch area: its place in the tray, gaps included (`HudLayout::kCardPitchX`, Y).
  static constexpr float kHitWidth = 150;
  static constexpr float kHitHeight = 180;
  /// The name under the portrait (logical pixels): 13 CSS pixels on the narrowest phone.
  static constexpr float kNameSize = 40;
  /// Scale the body starts at, before the tray's pop-in brings it to 0.95.
  static constexpr float kStartScale = 0.3f;

  /// The template. `groundLayerMask` is the level ground's layer mask for the drag ray cast.
  /// Each instance: root "Card" (`DraggableObject`, pointer down and up wired to `PointerDown`
  /// and `PointerUp`) > "Visual" (the body) > "Face" (`M_Visual`) > "Portrait", "Name".
  static engine::Template Make(int groundLayerMask);
};
