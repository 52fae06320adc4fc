/*
 * Pointer clicks and calls from code share one path, Press, which checks the button's state before
 * it runs the listeners.
 */
#include "platform/ui/Button.hpp"

#include "platform/Inspect.hpp"
#include "platform/ui/CanvasGroup.hpp"

namespace engine {

PC_INSPECT(Button, interactable)
PC_INSPECT_COMPUTED(Button, "pressable",
                    [](const Button& b) { return b.isActiveAndEnabled() && b.IsInteractable(); })

bool Button::IsInteractable() const {
  return interactable && CanvasGroup::IsInteractable(gameObject());
}

bool Button::Press() {
  // IsInteractable does not itself test whether this component is enabled, hence the separate
  // check.
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

}  // namespace engine
