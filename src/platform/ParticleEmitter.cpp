/*
 * Simulates bursts of particles. Play appends a burst, placed and aimed by the object's transform
 * at that moment; Update then hands the frame time to Simulate, which moves, fades and removes
 * particles. Both share one vector, so bursts can overlap, and `playing_` follows whether it holds
 * anything.
 */
#include "platform/ParticleEmitter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Transform.hpp"
#include "platform/WorldDrawing.hpp"

namespace engine {

PC_INSPECT(ParticleEmitter, burstCount, startLifetime, startSpeed, spreadAngle)
PC_INSPECT_COMPUTED(ParticleEmitter, "isPlaying",
                    [](const ParticleEmitter& p) { return p.isPlaying(); })
PC_INSPECT_COMPUTED(ParticleEmitter, "particleCount",
                    [](const ParticleEmitter& p) { return p.particleCount(); })
PC_INSPECT_COMPUTED(ParticleEmitter, "playCount",
                    [](const ParticleEmitter& p) { return p.playCount(); })

void ParticleEmitter::OnEnable() {
  WorldDrawing::Of(engine());
  // The play count outlives disabling, so enabling the object again does not replay the burst.
  if (playOnAwake && playCount_ == 0) Play();
}

void ParticleEmitter::Play() {
  // The seed is read at the first play only; later plays continue the same random sequence.
  if (!seeded_) {
    random_.Seed(seed);
    seeded_ = true;
  }
  ++playCount_;
  const Transform* t = transform();
  Vec3 origin = t->position();
  Quat rot = t->rotation();
  float spread = Clamp(spreadAngle, 0.0f, 180.0f) * kDeg2Rad;
  int count = std::max(burstCount, 0);
  particles_.reserve(particles_.size() + static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Uniform over the spherical cap of the cone around local +Y.
    float cosMax = std::cos(spread);
    // Drawing the cosine evenly, not the angle, avoids crowding around the axis.
    float cosT = Lerp(1.0f, cosMax, random_.Value());
    float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    float phi = random_.Range(0.0f, 2 * kPi);
    Vec3 local{sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
    Particle p;
    p.position = origin;
    p.velocity = (rot * local) * startSpeed;
    // The minimum keeps Simulate from dividing by zero.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.rotation = random_.Range(0.0f, 360.0f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
  playing_ = !particles_.empty();
}

void ParticleEmitter::Stop() {
  particles_.clear();
  playing_ = false;
}

void ParticleEmitter::Update() {
  Simulate(engine().time().deltaTime);
}

void ParticleEmitter::Simulate(float dt) {
  if (particles_.empty()) return;
  dt = std::max(dt, 0.0f);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so gravity already acts on this step's movement.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    float u = Clamp01(p.age / p.lifetime);
    p.size = Lerp(startSize, endSize, u);
    p.color = Lerp(startColor, endColor, u);
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (particles_.empty()) playing_ = false;
}

}  // namespace engine
