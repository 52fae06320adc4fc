/*
 * Turns the object each frame by `speed` times the frame's seconds, so the rate does not depend on
 * the frame rate.
 */
#include "feedback/ParticleSpin.hpp"

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Transform.hpp"

PC_INSPECT(ParticleSpin, speed)

void ParticleSpin::Update() {
  transform()->Rotate(speed * engine().time().deltaTime);
}
