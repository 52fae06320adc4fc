// Keeps the tutorial's banner off what it is teaching about.
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace engine {
class SceneObject;
class CanvasGroup;
}  // namespace engine

/// On the tutorial's object, beside its `TutorialManager`. The four instruction banners sit
/// across the top of the level view; a seat near the top of the screen, its name card or the
/// happy bubble of the figure just seated there would lie under them. Every frame this finds the
/// screen area of the seat the tutorial points to (the first character's seat, from the floor to
/// above the seated figure's name and bubble) and of every seat whose figure still shows a mood
/// effect, and moves the banners up or down (from `preferredY`, within `lowestY`..`highestY`)
/// to the nearest height where they cover none of it; a banner already clear stays put. While
/// the player holds a card, the banners fade almost out, so they never hide the figure carried
/// under the finger.
class TutorialBannerPlace : public engine::Component {
 public:
  /// The banners (interface objects on the level's screen canvas), each with its opacity group.
  std::vector<engine::Ref<engine::SceneObject>> banners;
  std::vector<engine::Ref<engine::CanvasGroup>> groups;
  /// Where a banner's centre goes when nothing is in the way, and how far it may move: below the
  /// top bar, above the power-ups over the hint list (logical pixels).
  float preferredY = 1560, lowestY = 830, highestY = 1700;
  /// A banner's height (logical pixels).
  float height = 150;
  /// How far a carried card's banner fades (opacity), and how fast (opacity per second).
  float heldAlpha = 0.15f, fadeSpeed = 6;

  void LateUpdate() override;

  /// The banner centre height (logical pixels) nearest `from` within `lowest`..`highest`,
  /// stepping by 10, whose band of `height` meets none of `keepClear` (each a low and high y);
  /// `from` itself when it is clear, the least covering height when none is.
  static float ClearHeight(float from, float lowest, float highest, float height,
                           const std::vector<std::pair<float, float>>& keepClear);

 private:
  float y_ = -1;
};
