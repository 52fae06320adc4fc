// The tutorial of a level scene: its four instruction overlays, the sliding hand and the wiring
// of the placement, move and zoom events.
#pragma once

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine
struct ProgressValues;
class TutorialManager;

class TutorialTemplate {
 public:
  /// What each overlay tells the player.
  static constexpr const char* kSet1Text = "Drag this friend to the glowing seat";
  /// `Set2` follows the first placement on the first level, where zooming stays locked...
  static constexpr const char* kSet2SeatText = "Great! Seat the others as the hints say";
  /// ...and opens the camera steps on level value 5.
  static constexpr const char* kSet2Text = "Pinch to look closer";
  static constexpr const char* kSet3Text = "Drag to look around";
  static constexpr const char* kSet4Text = "Well done! Now seat everyone";
  /// The banner (logical pixels): the ribbon picture, whose purple middle spans
  /// `kBannerInner` of its width, and the one line of text inside it.
  static constexpr float kBannerWidth = 1000, kBannerHeight = 150, kBannerInner = 420.0f / 512;
  /// Where a banner's centre stands (logical pixels up) when nothing it teaches is under it;
  /// `TutorialBannerPlace` moves it off the seat, the name card and the bubble.
  static constexpr float kBannerY = 1560;
  static constexpr float kFontSize = 38;
  /// Idle seconds before the hand is shown again.
  static constexpr float kFixedTime = 5.0f;

  /// What `Set2` says in the level scene of level value `level` (from 0).
  static const char* Set2Text(int level);

  /// Creates the tutorial on `canvas` (the screen canvas of the cards) and connects
  /// `StepComplete`, `Set2Comlete` and `Set3Complete` to `PlacementEvent`, `MoveEvent` and
  /// `ZoomEvent`; the listeners end with the tutorial's object. The level scene is built anew
  /// for each level, so `Set2`'s text follows the current level value at that moment.
  static TutorialManager* Build(engine::Engine& e, engine::SceneObject* canvas,
                                const ProgressValues& pv);
};
