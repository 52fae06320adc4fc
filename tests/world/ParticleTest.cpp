// Particle bursts simulate headless: counts, motion, fading and the end of a play.
#include <gtest/gtest.h>

#include "platform/Audio.hpp"
#include "platform/Engine.hpp"
#include "platform/ParticleSystem.hpp"
#include "platform/Renderer.hpp"
#include "platform/Transform.hpp"
#include "platform/UiParticleEffect.hpp"

using namespace engine;

namespace {

// Steps the engine at a fixed 60 frames per second and compares particle state with values worked
// out by hand, so each expected age is a frame count times kStep. The world and interface effects
// share the emitter's particle type but reach the draw list by different routes, one as particles
// and one as interface draws. The audio test needs no frames, since its volume, sink and play
// record are checked right after each call.
constexpr float kStep = 1.0f / 60;

TEST(Particles, ABurstFliesFallsFadesAndEnds) {
  Engine e;
  SceneObject* o = e.CreateObject("confetti");
  o->transform()->SetPosition({1, 2, 3});
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->burstCount = 12;
  ps->startLifetime = 0.5f;
  ps->startSpeed = 4;
  ps->spreadAngle = 0;  // straight up
  ps->gravity = {0, -8, 0};
  ps->startSize = 0.2f;
  ps->endSize = 0;
  ps->startColor = {1, 0, 0, 1};
  ps->endColor = {1, 0, 0, 0};
  EXPECT_FALSE(ps->isPlaying());

  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->playCount(), 1);
  EXPECT_EQ(ps->particleCount(), 12);
  for (int i = 0; i < 15; ++i)
    e.Frame(kStep);  // 0.25 s: rising, slowing, half faded
  ASSERT_EQ(ps->particleCount(), 12);
  // At 0.25 s of a 0.5 s life, size is halfway from 0.2 to 0 and alpha halfway from 1 to 0. Height
  // is about 2 + 4 * 0.25 - 4 * 0.0625 = 2.75, and upward speed has dropped from 4 to about 2.
  for (const ParticleEmitter::Particle& p : ps->particles()) {
    EXPECT_NEAR(p.position.x, 1, 1e-4f);
    EXPECT_GT(p.position.y, 2.5f);
    EXPECT_LT(p.velocity.y, 4);
    EXPECT_NEAR(p.age, 0.25f, 1e-4f);
    EXPECT_NEAR(p.size, 0.1f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  }
  // The draw list shows them in the world.
  EXPECT_EQ(Renderer::Of(e).lastFrame().particles.size(), 12u);

  // This makes 31 frames, about 0.517 s. The extra frame past 30 keeps the check clear of rounding
  // right at the 0.5 s lifetime.
  for (int i = 0; i < 16; ++i)
    e.Frame(kStep);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->playCount(), 1);
}

TEST(Particles, InterfaceEffectsWorkInPixelsAndStopClearsThem) {
  Engine e;
  SceneObject* heart = e.CreateObject("HeartParticles");
  heart->transform()->SetPosition({540, 1700, 0});
  auto* fx = heart->AddComponent<UiParticleEffect>();
  fx->burstCount = 8;
  fx->spreadAngle = 180;  // every direction
  fx->gravity = {0, 0, 0};
  fx->Play();
  fx->Play();  // a second burst joins the first
  EXPECT_EQ(fx->particleCount(), 16);
  EXPECT_EQ(fx->playCount(), 2);
  e.Frame(kStep);
  // Directions differ, but without gravity each particle is one step of startSpeed from the
  // emitter.
  for (const ParticleEmitter::Particle& p : fx->particles())
    EXPECT_NEAR(Distance(p.position, {540, 1700, 0}), fx->startSpeed * kStep, 1e-2f);
  int drawn = 0;
  for (const UiDraw& d : Renderer::Of(e).lastFrame().ui)
    if (d.kind == UiDraw::Kind::kParticle) ++drawn;
  EXPECT_EQ(drawn, 16);

  fx->Stop();
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->particleCount(), 0);
}

TEST(Audio, MasterVolumeIsClampedAndSoundsAreRecordedAndForwarded) {
  Engine e;
  Audio& a = Audio::Of(e);
  EXPECT_EQ(a.masterVolume(), 1);
  const float in[] = {0.25f, -1, 3, std::nanf("")};
  // Out-of-range volumes go to the nearest limit, and NaN becomes silence.
  const float out[] = {0.25f, 0, 1, 0};
  for (int i = 0; i < 4; ++i) {
    a.SetMasterVolume(in[i]);
    EXPECT_EQ(a.masterVolume(), out[i]);
  }
  float heardAt = -1;
  a.SetSink([&](const std::string&, float v) { heardAt = v; });
  a.SetMasterVolume(0.5f);
  a.Play("coin");
  a.Play("");
  EXPECT_EQ(heardAt, 0.5f);
  // Taking the record also empties it.
  EXPECT_EQ(a.TakePlayed(), std::vector<std::string>{"coin"});
  EXPECT_TRUE(a.played().empty());
}

}  // namespace
