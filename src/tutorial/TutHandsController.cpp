/*
 * Each show call first clears all three pointers and then enables its own, so at most one is
 * visible afterwards and repeating a call gives the same result.
 */
#include "tutorial/TutHandsController.hpp"

#include "platform/Inspect.hpp"
#include "platform/SceneObject.hpp"

PC_INSPECT(TutHandsController, t1_hand, t2_hand, t3_hand)

namespace {
// A pointer the scene leaves unbound is skipped.
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void TutHandsController::Awake() {
  DeactivateAllHands();
}

void TutHandsController::DeactivateAllHands() {
  Show(t1_hand, false);
  Show(t2_hand, false);
  Show(t3_hand, false);
}

void TutHandsController::ActivateTapHands1() {
  DeactivateAllHands();
  Show(t1_hand, true);
}

void TutHandsController::ActivateTapHands2() {
  DeactivateAllHands();
  Show(t2_hand, true);
}

void TutHandsController::ActivateTapHands3() {
  DeactivateAllHands();
  Show(t3_hand, true);
}
