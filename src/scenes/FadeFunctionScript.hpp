// Receives the transition animation's events: loads the scene once the screen is covered.
#pragma once

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"

/// On the transition object, beside `SceneContoller`; survives scene loads with it, so its delayed
/// step outlives the scene it was started in. The animator calls these by name.
class FadeFunctionScript : public engine::Component {
 public:
  /// Seconds between the load and the reveal.
  static constexpr float kRevealDelay = 0.65f;

  /// The covered point: loads `SceneContoller::Instance`'s remembered scene, then 0.65 s later
  /// starts the reveal and clears its `isLoaded`.
  void LoadImmediate();
  /// Receivers for further animation events; they change nothing.
  void ActivateClouds() {}
  void DeactivateClouds() {}
  void IngamePanelActiavte() {}
  void LoadScene() {}

 private:
  engine::Task RevealLater();
};
