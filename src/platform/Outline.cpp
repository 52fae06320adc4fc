/*
 * Passes the outline's values to the inspection macros and requests the engine's WorldDrawing in
 * Awake.
 */
#include "platform/Outline.hpp"

#include "platform/Inspect.hpp"
#include "platform/WorldDrawing.hpp"

namespace engine {

PC_INSPECT(Outline, OutlineColor, OutlineWidth)
PC_INSPECT_COMPUTED(Outline, "enabled", [](const Outline& o) { return o.isActiveAndEnabled(); })

void Outline::Awake() {
  WorldDrawing::Of(engine());
}

}  // namespace engine
