// Stacks the pack cards of the home screen's list at fixed steps, whatever their scale.
#pragma once

#include "platform/Component.hpp"

/// On the scroll view's content. Unlike a vertical layout group it ignores the children's scale,
/// so a card shrinking under the finger does not pull the cards below it up. Runs after the
/// frame's tweens (LateUpdate) and grows its own rectangle downwards to fit the cards.
class PackListLayout : public engine::Component {
 public:
  /// Height of one card and the gap between two, logical pixels.
  float cardHeight = 330;
  float spacing = 40;
  /// Room above the first card, logical pixels.
  float top = 20;

  void LateUpdate() override;
};
