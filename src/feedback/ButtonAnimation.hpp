// Makes a button shrink while pressed and spring back when released.
#pragma once

#include "platform/Component.hpp"
#include "platform/ui/IPointerDownHandler.hpp"
#include "platform/ui/IPointerUpHandler.hpp"

/// On a button's object. The button's own click is unaffected.
class ButtonAnimation : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
 public:
  /// Scale while pressed, and the seconds of each scale tween.
  static constexpr float kPressedScale = 0.85f;
  static constexpr float kSeconds = 0.15f;

  /// Scales the object to 0.85 over 0.15 s (the event data is not used).
  void OnPointerDown(engine::PointerEventData& eventData) override;
  /// Scales it back to 1 over 0.15 s.
  void OnPointerUp(engine::PointerEventData& eventData) override;
};
