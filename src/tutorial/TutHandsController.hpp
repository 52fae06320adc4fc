// Three tap-hand pointers that the scene shows one at a time.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace engine {
class SceneObject;
}

/// Scene-bound calls show hand 1, 2 or 3 (hiding the others); all three start hidden.
class TutHandsController : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> t1_hand, t2_hand, t3_hand;

  /// Hides all three hands, then shows hand 1 (2, 3).
  void ActivateTapHands1();
  void ActivateTapHands2();
  void ActivateTapHands3();
  /// Hides all three hands.
  void DeactivateAllHands();

  void Awake() override;
};
