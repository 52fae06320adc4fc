// The tutorial of a level scene: guides the first placements, then zooming and moving the camera.
#pragma once

#include <functional>

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Tween.hpp"

namespace engine {
class SceneObject;
}  // namespace engine
class SharedBool;

/// One per level scene. Acts on the first level of a pack (level value 0) while the tutorial is
/// not done, and on level value 5. The scene wires `StepComplete` to the placement event,
/// `Set2Comlete` to the camera's move event and `Set3Complete` to its zoom event. Reaches the
/// level controller through `LevelManager::Instance()`. The step flags are shared values that
/// outlive the scene; plain pointers to them are safe, null ones read false.
class TutorialManager : public engine::Component {
 public:
  /// Seconds from the scene's start to the first overlay; from `HandMOve` to the hand.
  static constexpr float kFirstStepDelay = 0.25f;
  static constexpr float kHandDelay = 1.0f;
  /// Seconds of one slide of the hand from the card to its seat.
  static constexpr float kHandSlideSeconds = 2.0f;

  // ---- fields, in declaration order ----

  /// The four instruction overlays (hidden in the scene at first).
  engine::Ref<engine::SceneObject> Set1, Set2, Set3, Set4;
  /// Working copies of the step flags.
  bool B_Step1 = false, B_Step2 = false, B_Step3 = false, B_Step4 = false;
  /// Enables the idle countdown that replays the hand.
  bool TrackHand = false;
  /// The hand demonstration is running.
  bool HandMoveActive = false;
  /// The tutorial step flags 1 to 4.
  SharedBool* BSetpBOOL_1 = nullptr;
  SharedBool* BSetpBOOL_2 = nullptr;
  SharedBool* BSetpBOOL_3 = nullptr;
  SharedBool* BSetpBOOL_4 = nullptr;
  /// The tutorial-done flag as read before the first frame; set when the tutorial ends.
  bool isTutCompleted = false;
  /// The hand pointer, on the cards' screen canvas (positions in logical pixels).
  engine::Ref<engine::SceneObject> HandAuto;
  /// Idle seconds after which the hand is shown again.
  float FixedTime = 5.0f;
  /// The idle countdown, seconds.
  float remainingTime = 0;
  /// The hand's looping slide; null when none runs.
  engine::Tween MoveTween;

  // ---- operations ----

  /// A right placement (the placement event).
  void StepComplete();
  /// A camera move (the move event).
  void Set2Comlete();
  /// A zoom (the zoom event).
  void Set3Complete();
  /// Starts the hand's slide from the first card to its seat, 1 s from now; with `changeCam` the
  /// camera first glides to that seat.
  void HandMOve(bool changeCam);
  /// Hides the hand, stops its slide and releases the drag lock.
  void DisableHand();

  /// Which overlay shows: 1 to 4, or 0 for none.
  int shownOverlay() const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Task waitEnable(float time, std::function<void()> callback);
  engine::Task ShowHandLater(engine::Vec3 seatHold, int generation);
  void HideOverlays();
  int Level() const;

  // Bumped by `DisableHand`, so that a slide still waiting to start when the step is done never
  // shows up afterwards.
  int handGeneration_ = 0;
};
