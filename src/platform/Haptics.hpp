// Haptic feedback by kind. The device plays it where it can; headless runs record it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;

enum class HapticKind {
  kNone,
  kSelection,
  kSuccess,
  kWarning,
  kFailure,
  kLightImpact,
  kMediumImpact,
  kHeavyImpact,
  kRigidImpact,
  kSoftImpact,
};

/// Lower-case name of a kind ("selection", "light", "medium", ...), as the automation reports it.
const char* HapticName(HapticKind k);

/// Plays feedback through a device hook (vibration on the web, nothing on a desktop) and keeps
/// every kind played, in order, for tests and automation. `kNone` plays and records nothing.
class Haptics {
 public:
  static Haptics& Of(Engine& e);

  void Play(HapticKind kind);
  /// The backend's way of making the device buzz; null plays nothing.
  void SetDevice(std::function<void(HapticKind)> device) { device_ = std::move(device); }

  const std::vector<HapticKind>& played() const { return played_; }
  /// Returns the kinds played since the last call and forgets them.
  std::vector<HapticKind> TakePlayed();

 private:
  std::function<void(HapticKind)> device_;
  std::vector<HapticKind> played_;
};

}  // namespace engine
