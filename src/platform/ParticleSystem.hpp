// Particles in the 3D scene (world units), drawn as soft dots or small pictures.
#pragma once

#include "platform/ParticleEmitter.hpp"

namespace engine {

/// A `ParticleEmitter` in world units: speeds in world units per second, sizes in world units,
/// gravity that of the scene. Drawn with the scene.
class ParticleSystem : public ParticleEmitter {
 public:
  ParticleSystem();
};

}  // namespace engine
