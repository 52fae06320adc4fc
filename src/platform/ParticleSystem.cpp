#include "platform/ParticleSystem.hpp"

#include "platform/Inspect.hpp"

namespace engine {

PC_INSPECT(ParticleSystem)

// Scene defaults: a small puff of confetti-sized bits in world units.
ParticleSystem::ParticleSystem() {
  startSpeed = 4.0f;
  startSize = 0.15f;
  endSize = 0.05f;
  gravity = {0, -9.81f, 0};
}

}  // namespace engine
