// Particles drawn in the interface (logical pixels), such as heart bursts and confetti.
#pragma once

#include "platform/ParticleEmitter.hpp"

namespace engine {

/// A `ParticleEmitter` on an interface object, whose world position is in logical pixels: speeds
/// in pixels per second, sizes in pixels, gravity in pixels per second squared (y up). Drawn on
/// top of the interface elements before it.
class UiParticleEffect : public ParticleEmitter {
 public:
  UiParticleEffect();
};

}  // namespace engine
