// Turns an object (a glow, a particle effect) at a constant speed about its own axes.
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"

class ParticleSpin : public engine::Component {
 public:
  /// Degrees per second about the object's own x, y and z axes.
  engine::Vec3 speed;

  void Update() override;
};
