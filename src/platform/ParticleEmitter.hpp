// The burst simulation shared by scene particle systems and interface particle effects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Random.hpp"

namespace engine {

/// Emits `burstCount` particles from its object's world position on `Play()`, then moves them
/// every Update (velocity plus gravity) until their lifetime ends. Particles are simulated in
/// world space: they do not move with the object once emitted. Headless runs simulate too, so
/// tests can count and follow them. Directions lie in a cone of `spreadAngle` around the object's
/// up axis (its local +Y).
class ParticleEmitter : public Component {
 public:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;       // seconds since emitted
    float lifetime = 1;  // seconds
    float rotation = 0;  // degrees about the view axis
    float size = 0;      // now, from startSize to endSize over the lifetime
    Color color;         // now, from startColor to endColor over the lifetime
  };

  /// Particles per play.
  int burstCount = 20;
  /// Seconds each particle lives.
  float startLifetime = 1.0f;
  /// Speed at emission, in the emitter's units per second.
  float startSpeed = 5.0f;
  /// Half-angle of the emission cone around the object's up axis, in degrees (0 straight up,
  /// 180 every direction).
  float spreadAngle = 30.0f;
  /// Acceleration, in units per second squared (world space).
  Vec3 gravity{0, -9.81f, 0};
  /// Size at birth and at death (linear in between), in the emitter's units.
  float startSize = 0.2f;
  float endSize = 0.0f;
  /// Colour at birth and at death (linear in between).
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  /// Picture name for each particle; empty draws a soft round dot.
  std::string picture;
  /// Plays once when the object becomes active.
  bool playOnAwake = false;
  /// Seed of the emitter's own random source (directions and spins), so plays are repeatable.
  uint32_t seed = 7;

  /// Emits a burst now (particles of an earlier play keep flying).
  void Play();
  /// Removes every particle and stops.
  void Stop();
  /// True from `Play` until the last particle has died (or `Stop`).
  bool isPlaying() const { return playing_; }
  /// Particles alive now.
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// How many times `Play` has run since creation.
  int playCount() const { return playCount_; }
  /// The live particles (valid until the next Update, Play or Stop).
  const std::vector<Particle>& particles() const { return particles_; }

  void OnEnable() override;
  void Update() override;
  /// Advances the particles by `dt` seconds (Update calls it with the frame time).
  void Simulate(float dt);

 private:
  std::vector<Particle> particles_;
  Random random_{7};
  bool seeded_ = false;
  bool playing_ = false;
  int playCount_ = 0;
};

}  // namespace engine
