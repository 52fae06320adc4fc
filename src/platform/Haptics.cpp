/*
 * Names haptic kinds, and sends each one played to a list and then to the device hook, if set; the
 * list grows until TakePlayed empties it.
 */
#include "platform/Haptics.hpp"

#include "platform/Engine.hpp"

namespace engine {

const char* HapticName(HapticKind k) {
  switch (k) {
    case HapticKind::kNone:
      return "none";
    case HapticKind::kSelection:
      return "selection";
    case HapticKind::kSuccess:
      return "success";
    case HapticKind::kWarning:
      return "warning";
    case HapticKind::kFailure:
      return "failure";
    case HapticKind::kLightImpact:
      return "light";
    case HapticKind::kMediumImpact:
      return "medium";
    case HapticKind::kHeavyImpact:
      return "heavy";
    case HapticKind::kRigidImpact:
      return "rigid";
    case HapticKind::kSoftImpact:
      return "soft";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "none";
}

Haptics& Haptics::Of(Engine& e) {
  return e.Get<Haptics>();
}

void Haptics::Play(HapticKind kind) {
  if (kind == HapticKind::kNone) return;
  // Recorded before the hook runs, so a kind counts as played even with no device.
  played_.push_back(kind);
  if (device_) device_(kind);
}

std::vector<HapticKind> Haptics::TakePlayed() {
  std::vector<HapticKind> out;
  out.swap(played_);
  return out;
}

}  // namespace engine
