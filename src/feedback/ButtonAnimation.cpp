/*
 * Answers pointer down and up with one linear scale tween each; the release goes to an absolute
 * scale of 1, not to the scale found at the press.
 */
#include "feedback/ButtonAnimation.hpp"

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Tweens.hpp"

PC_INSPECT(ButtonAnimation)

void ButtonAnimation::OnPointerDown(engine::PointerEventData&) {
  engine::Tweens::Of(engine())
      .Scale(transform(), kPressedScale, kSeconds)
      .SetEase(engine::Ease::Linear);
}

void ButtonAnimation::OnPointerUp(engine::PointerEventData&) {
  engine::Tweens::Of(engine()).Scale(transform(), 1.0f, kSeconds).SetEase(engine::Ease::Linear);
}
