// A pressable interface element that calls its listeners when tapped.
#pragma once

#include "platform/Component.hpp"
#include "platform/ui/IPointerClickHandler.hpp"
#include "platform/ui/UiAction.hpp"

namespace engine {

/// Put it on an object with a raycast-target `Graphic` (or above one). A tap (press and release
/// on it without a drag) calls `onClick` when the button is interactable, enabled and active, and
/// every `CanvasGroup` above it is interactable. Buttons are named after the operation they are
/// wired to, so that testers can find them.
class Button : public Component, public IPointerClickHandler {
 public:
  /// Called on every accepted tap, in the order listeners were added.
  UiAction onClick;
  /// A button that is not interactable swallows taps without calling `onClick`.
  bool interactable = true;

  /// Interactable itself and under no group that forbids interaction.
  bool IsInteractable() const;
  /// Taps the button from code (tests, automation): calls `onClick` if it is interactable and
  /// active. Returns whether it was called.
  bool Press();

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
