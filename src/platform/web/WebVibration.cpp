#include "platform/web/WebVibration.hpp"

#include <emscripten/emscripten.h>

namespace engine {

namespace {

// clang-format off
EM_JS(int, pc_vibrate_available, (), {
  return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
});

EM_JS(void, pc_vibrate, (const int* pattern, int count), {
  if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return;
  var p = [];
  for (var i = 0; i < count; ++i) p.push(HEAP32[(pattern >> 2) + i]);
  try { navigator.vibrate(p); } catch (e) {}
});
// clang-format on

}  // namespace

bool WebVibration::Available() {
  return pc_vibrate_available() != 0;
}

std::vector<int> WebVibration::Pattern(HapticKind kind) {
  // Impacts are single taps of rising length; the notifications are short rhythms a player can
  // tell apart without looking: two even taps for success, a long and a short for a warning,
  // three for a failure.
  switch (kind) {
    case HapticKind::kNone:
      return {};
    case HapticKind::kSelection:
      return {6};
    case HapticKind::kLightImpact:
      return {10};
    case HapticKind::kSoftImpact:
      return {14};
    case HapticKind::kMediumImpact:
      return {20};
    case HapticKind::kRigidImpact:
      return {24};
    case HapticKind::kHeavyImpact:
      return {35};
    case HapticKind::kSuccess:
      return {15, 60, 15};
    case HapticKind::kWarning:
      return {30, 70, 12};
    case HapticKind::kFailure:
      return {25, 50, 25, 50, 40};
  }
  return {};
}

void WebVibration::Play(HapticKind kind) {
  const std::vector<int> pattern = Pattern(kind);
  if (!pattern.empty()) pc_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

}  // namespace engine
