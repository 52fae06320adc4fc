#include "platform/UiParticleEffect.hpp"

#include "platform/Inspect.hpp"

namespace engine {

PC_INSPECT(UiParticleEffect)

// Interface defaults in logical pixels: a burst a few hundred pixels across.
UiParticleEffect::UiParticleEffect() {
  startSpeed = 900.0f;
  startSize = 36.0f;
  endSize = 8.0f;
  spreadAngle = 60.0f;
  gravity = {0, -2400.0f, 0};
}

}  // namespace engine
