// The level controller's power-ups: the lens and the compass.
#include "camera/SwipeControls.hpp"
#include "feedback/HapticController.hpp"
#include "level/Compass.hpp"
#include "level/DraggableObject.hpp"
#include "level/LevelManager.hpp"
#include "level/Slots.hpp"
#include "platform/Transform.hpp"

namespace {

// Lights up the card and its seat once the camera has started its glide.
engine::Task HighlightAfterGlide(engine::Ref<LevelManager> lm, engine::Ref<DraggableObject> card,
                                 engine::Ref<Slots> seat) {
  co_await engine::Wait(0.1f);
  if (card) card->HighlightHint();
  if (seat) seat->HighlightHint();
  if (lm) lm->LensPowerinUse = false;
}

}  // namespace

void LevelManager::UseLensPower() {
  // With an empty tray (the last card just seated, or the next set still coming in) there is
  // nothing to show; the display does not charge for it either.
  DraggableObject* card = FirstIcon();
  if (!card) {
    LensPowerinUse = false;
    return;
  }
  if (HapticController::instance) HapticController::instance->HapticMedium();
  LensPowerinUse = true;
  engine::Ref<Slots> seat = card->CorrectSlot;
  if (controls && seat && seat->AirHoldPos) controls->MoveTargetTo(seat->AirHoldPos->position());
  StartCoroutine(HighlightAfterGlide(engine::Ref<LevelManager>(this),
                                     engine::Ref<DraggableObject>(card), seat));
}

void LevelManager::CompassPowerUp() {
  // An empty tray would leave the compass closed and the power-up marked in use for good.
  if (!FirstIcon()) return;
  if (HapticController::instance) HapticController::instance->HapticMedium();
  CompassPowerInUse = true;
  if (CompassController) CompassController->EnableCompass();
}
