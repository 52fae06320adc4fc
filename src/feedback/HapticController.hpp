// The one place the game plays haptic feedback through; honours the player's haptics switch.
#pragma once

#include "platform/Component.hpp"
#include "platform/Haptics.hpp"

/// Created in the first scene, kept across loads; a duplicate created later destroys its own
/// object. Every Part plays feedback through `HapticController::instance`.
class HapticController : public engine::Component {
 public:
  /// The surviving instance; null before the first one wakes or once it is gone. Use within a
  /// call only.
  static HapticController* instance;

  engine::HapticKind typeSuccess = engine::HapticKind::kSuccess;
  engine::HapticKind typeFailure = engine::HapticKind::kFailure;
  engine::HapticKind typeMedium = engine::HapticKind::kMediumImpact;
  engine::HapticKind typeHeavy = engine::HapticKind::kHeavyImpact;
  engine::HapticKind typeLight = engine::HapticKind::kLightImpact;
  engine::HapticKind typeSoft = engine::HapticKind::kSoftImpact;
  engine::HapticKind typeSelection = engine::HapticKind::kSelection;
  engine::HapticKind typeWarning = engine::HapticKind::kWarning;
  /// Haptics are switched on (the save key "Haptic", default true). The settings panel sets it.
  bool HapticOn = true;

  void HapticSuccess();
  void HapticFailure();
  void HapticMedium();
  void HapticSoft();
  /// Plays the medium kind (not `typeLight`).
  void HapticLight();
  /// Plays `typeLight`.
  void HapticL();
  void HapticHeavy();
  void HapticSelection();
  void HapticWarning();

  /// Reads the switch from the save file, then registers or removes this duplicate.
  void Awake() override;
  void OnDestroy() override;

 private:
  void HapticForType(engine::HapticKind kind);
  void toggleHaptic();
};
