/*
 * Passes every haptic method through one gate, `HapticForType`, which does nothing while
 * `HapticOn` is false and otherwise logs and plays the kind. `Awake` claims the static instance
 * and keeps its object across scene loads, and `OnDestroy` gives the claim up.
 */
#include "feedback/HapticController.hpp"

#include <string>

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "platform/SaveFile.hpp"

HapticController* HapticController::instance = nullptr;

PC_INSPECT(HapticController, HapticOn)

void HapticController::Awake() {
  HapticOn = engine::SaveFile::Of(engine()).LoadBool("Haptic", true);
  // An instance whose object is already being destroyed does not count: this one then takes its
  // place instead of removing itself.
  if (instance && instance != this && !instance->gameObject()->isDestroying()) {
    engine().Destroy(gameObject());
    return;
  }
  instance = this;
  engine().DontDestroyOnLoad(gameObject());
}

void HapticController::OnDestroy() {
  // A duplicate being destroyed must leave the survivor's pointer alone, so only the registered
  // one clears it.
  if (instance == this) instance = nullptr;
}

void HapticController::HapticSuccess() {
  HapticForType(typeSuccess);
}
void HapticController::HapticFailure() {
  HapticForType(typeFailure);
}
void HapticController::HapticMedium() {
  HapticForType(typeMedium);
}
void HapticController::HapticSoft() {
  HapticForType(typeSoft);
}
void HapticController::HapticLight() {
  // The game's "light" taps are deliberately felt as medium impacts.
  HapticForType(typeMedium);
}
void HapticController::HapticL() {
  HapticForType(typeLight);
}
void HapticController::HapticHeavy() {
  HapticForType(typeHeavy);
}
void HapticController::HapticSelection() {
  HapticForType(typeSelection);
}
void HapticController::HapticWarning() {
  HapticForType(typeWarning);
}

void HapticController::HapticForType(engine::HapticKind kind) {
  if (!HapticOn) return;
  engine::Log::Of(engine()).Info(std::string("True") + "Haptic " + engine::HapticName(kind));
  engine::Haptics::Of(engine()).Play(kind);
}

// Flips the field only; the "Haptic" save key is not written here.
void HapticController::toggleHaptic() {
  HapticOn = !HapticOn;
}
