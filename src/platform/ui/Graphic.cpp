/*
 * Finds a graphic's rectangle by asking its own object on each call, without keeping the result.
 */
#include "platform/ui/Graphic.hpp"

#include "platform/Inspect.hpp"
#include "platform/SceneObject.hpp"
#include "platform/ui/UiRect.hpp"

namespace engine {

Graphic::~Graphic() = default;

PC_INSPECT(Graphic, color, raycastTarget)

UiRect* Graphic::rect() const {
  return gameObject()->GetComponent<UiRect>();
}

}  // namespace engine
