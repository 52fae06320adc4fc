// The one way the pack panels and the settings panel open and close.
#pragma once

#include <functional>

#include "platform/Ref.hpp"

namespace engine {
class CanvasGroup;
class Component;
class SceneObject;
}  // namespace engine

/// Shared by `BuyPanel`, `InfoPanel`, `NewWorldUnlockPanel` and `SettingsPanel`; the tweens belong
/// to `owner` (the panel component) and end with it.
class PanelOpening {
 public:
  /// Seconds of the fade in, and of the body's (and a button's) scale in.
  static constexpr float kFadeSeconds = 0.2f;
  static constexpr float kScaleSeconds = 0.25f;

  /// Hides the group's object, sets its opacity to 0 and the body's scale to 0 at once.
  static void Close(const engine::Ref<engine::CanvasGroup>& group,
                    const engine::Ref<engine::SceneObject>& body);
  /// Shows the group's object, fades its opacity from 0 to 1, then scales the body to 1
  /// (linear), then runs `afterBody` (may be empty).
  static void Open(const engine::Component& owner, const engine::Ref<engine::CanvasGroup>& group,
                   const engine::Ref<engine::SceneObject>& body, std::function<void()> afterBody);
  /// Sets the scale of `obj` to 0 at once (a scale tween of duration 0).
  static void ScaleToZero(const engine::Ref<engine::SceneObject>& obj);
};
