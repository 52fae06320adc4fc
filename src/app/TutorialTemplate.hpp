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
  static constexpr const char* kSet2Text = "Pinch to look closer";
  static constexpr const char* kSet3Text = "Drag to look around";
  static constexpr const char* kSet4Text = "Well done! Now seat everyone";
  /// Idle seconds before the hand is shown again.
  static constexpr float kFixedTime = 5.0f;

  /// Creates the tutorial on `canvas` (the screen canvas of the cards) and connects
  /// `StepComplete`, `Set2Comlete` and `Set3Complete` to `PlacementEvent`, `MoveEvent` and
  /// `ZoomEvent`; the listeners end with the tutorial's object.
  static TutorialManager* Build(engine::Engine& e, engine::SceneObject* canvas,
                                const ProgressValues& pv);
};
