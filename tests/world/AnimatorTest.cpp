// Animators: transitions on parameters, triggers consumed, clips posing children, events.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Animator.hpp"
#include "platform/Engine.hpp"
#include "platform/Transform.hpp"

using namespace engine;
using Mode = AnimatorController::Condition::Mode;

namespace {

constexpr float kStep = 1.0f / 60;

// A figure-like controller: idle variants chosen by "AnimeID", a "Fall" that returns to idle by
// exit time, and a "Win" from any state.
std::shared_ptr<AnimatorController> FigureController() {
  auto c = std::make_shared<AnimatorController>("figure");
  c->AddTrigger("Fall");
  c->AddTrigger("Idle");
  c->AddBool("Win");
  c->AddInt("AnimeID", 0);
  AnimationClip idle;
  idle.loop = true;
  idle.length = 1;
  idle.Sine("Body", AnimProperty::kPosition, {0, 0, 0}, {0, 0.1f, 0}, 1);
  c->AddState("Idle", idle);
  c->AddState("IdleWave", idle);
  c->AddState("IdleHop", idle);
  AnimationClip fall;
  fall.length = 0.5f;
  fall.Key("Body", AnimProperty::kRotation, 0, {0, 0, 0})
      .Key("Body", AnimProperty::kRotation, 0.5f, {90, 0, 0});
  c->AddState("Fall", fall);
  c->AddState("Win");
  c->AddTransition("Idle", "IdleWave").WhenIntEquals("AnimeID", 1);
  c->AddTransition("Idle", "IdleHop").WhenIntGreater("AnimeID", 1);
  c->AddTransition("IdleWave", "Idle").WhenIntLess("AnimeID", 1);
  c->AddTransition("Idle", "Fall").WhenTrigger("Fall");
  c->AddTransition("IdleWave", "Fall").WhenTrigger("Fall");
  c->AddTransition("Fall", "Idle").AfterExitTime(1.0f);
  c->AddAnyStateTransition("Win").WhenBool("Win", true);
  return c;
}

struct Figure {
  Figure() {
    SceneObject* root = e.CreateObject("figure");
    SceneObject* rig = e.CreateObject("Rig", root->transform());
    body = e.CreateObject("Body", rig->transform())->transform();
    anim = root->AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(FigureController());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      e.Frame(kStep);
  }
  Engine e;
  Animator* anim = nullptr;
  Transform* body = nullptr;
};

TEST(Animator, ATriggerFiresOneTransitionAndIsConsumedByIt) {
  Figure f;
  EXPECT_EQ(f.anim->currentStateName(), "Idle");
  f.anim->SetTrigger("Fall");
  EXPECT_TRUE(f.anim->GetTrigger("Fall"));
  f.Frames(1);
  EXPECT_EQ(f.anim->currentStateName(), "Fall");
  EXPECT_FALSE(f.anim->GetTrigger("Fall"));

  // A trigger no transition of the current state tests waits until one does.
  f.anim->SetTrigger("Fall");
  f.Frames(10);
  EXPECT_EQ(f.anim->currentStateName(), "Fall");
  EXPECT_TRUE(f.anim->GetTrigger("Fall"));
  // The fall clip ends (exit time 1 = 0.5 s), idle comes back, and the waiting trigger fires.
  f.Frames(25);
  EXPECT_EQ(f.anim->currentStateName(), "Fall");
  EXPECT_FALSE(f.anim->GetTrigger("Fall"));
  EXPECT_EQ(f.anim->stateEnterCount(), 4);  // Idle, Fall, Idle, Fall

  // ResetTrigger takes a trigger back before it fires.
  f.Frames(40);
  ASSERT_EQ(f.anim->currentStateName(), "Idle");
  f.anim->SetTrigger("Fall");
  f.anim->ResetTrigger("Fall");
  f.Frames(2);
  EXPECT_EQ(f.anim->currentStateName(), "Idle");
}

TEST(Animator, IntegerConditionsPickTheIdleVariant) {
  struct Case {
    int animeId;
    const char* state;
  };
  const Case cases[] = {{0, "Idle"}, {1, "IdleWave"}, {2, "IdleHop"}, {-3, "Idle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animeId);
    Figure f;
    f.anim->SetInteger("AnimeID", c.animeId);
    EXPECT_EQ(f.anim->GetInteger("AnimeID"), c.animeId);
    f.Frames(2);
    EXPECT_EQ(f.anim->currentStateName(), c.state);
  }
  // Back below 1 leaves the wave for plain idle.
  Figure f;
  f.anim->SetInteger("AnimeID", 1);
  f.Frames(1);
  f.anim->SetInteger("AnimeID", 0);
  f.Frames(1);
  EXPECT_EQ(f.anim->currentStateName(), "Idle");
}

TEST(Animator, ClipsPoseNamedChildrenAndAnyStateTransitionsFireOnce) {
  Figure f;
  f.anim->SetTrigger("Fall");
  f.Frames(1);
  f.Frames(15);  // 0.25 s into the 0.5 s fall: a quarter turn halfway
  EXPECT_NEAR(f.anim->normalizedTime(), 0.5f, 1e-3f);
  EXPECT_NEAR(f.body->localEulerAngles().x, 45, 0.1f);

  f.anim->SetBool("Win", true);
  f.Frames(1);
  EXPECT_EQ(f.anim->currentStateName(), "Win");
  int entered = f.anim->stateEnterCount();
  f.Frames(10);  // not re-entered while the bool stays true
  EXPECT_EQ(f.anim->stateEnterCount(), entered);
}

TEST(Animator, AnEventFiresExactlyOncePerPlayAtItsTime) {
  Engine e;
  auto c = std::make_shared<AnimatorController>("transition");
  c->AddTrigger("Start");
  c->AddTrigger("End");
  AnimationClip cover;
  cover.length = 1;
  cover.Event(0.5f, "LoadImmediate");
  AnimationClip pulse;
  pulse.loop = true;
  pulse.length = 0.25f;
  pulse.Event(0, "Beat");
  c->AddState("Open");
  c->AddState("Cover", cover);
  c->AddState("Pulse", pulse);
  c->AddTransition("Open", "Cover").WhenTrigger("Start");
  c->AddTransition("Cover", "Open").WhenTrigger("End");
  c->AddAnyStateTransition("Pulse").WhenTrigger("End");

  auto* anim = e.CreateObject("Transition")->AddComponent<Animator>();
  anim->SetRuntimeAnimatorController(c);
  int loads = 0, beats = 0;
  float loadedAt = -1;
  anim->AddEventListener("LoadImmediate", [&] {
    ++loads;
    loadedAt = anim->normalizedTime();
  });
  anim->AddEventListener("Beat", [&] { ++beats; });

  anim->SetTrigger("Start");
  e.Frame(kStep);  // enters Cover
  for (int i = 0; i < 29; ++i)
    e.Frame(kStep);
  EXPECT_EQ(loads, 0);  // 29 frames in: just short of the covered point
  e.Frame(kStep);
  EXPECT_EQ(loads, 1);
  EXPECT_NEAR(loadedAt, 0.5f, 1e-3f);
  for (int i = 0; i < 120; ++i)
    e.Frame(kStep);  // the clip holds its end; the event stays spent
  EXPECT_EQ(loads, 1);

  // A second play fires it again, once.
  anim->SetTrigger("End");
  e.Frame(kStep);
  anim->Play("Open");
  anim->SetTrigger("Start");
  for (int i = 0; i < 90; ++i)
    e.Frame(kStep);
  EXPECT_EQ(loads, 2);

  // A looping clip fires its event once per loop, the first at time 0.
  anim->Play("Pulse");
  for (int i = 0; i < 63; ++i)
    e.Frame(kStep);  // 1.05 s: loops starting at 0, 0.25, 0.5, 0.75 and 1.0
  EXPECT_EQ(beats, 5);
}

TEST(Animator, SwappingTheControllerRestartsAtItsDefaultsWithoutLosingUnknownParameters) {
  Figure f;
  f.anim->SetInteger("AnimeID", 2);
  f.anim->SetInteger("Mood", 7);
  f.Frames(1);
  ASSERT_EQ(f.anim->currentStateName(), "IdleHop");
  auto other = FigureController();
  other->SetDefaultState("Win");
  f.anim->SetRuntimeAnimatorController(other);
  EXPECT_EQ(f.anim->currentStateName(), "Win");
  EXPECT_EQ(f.anim->GetInteger("AnimeID"), 0);
  EXPECT_EQ(f.anim->GetInteger("Mood"), 7);
  EXPECT_EQ(f.anim->runtimeAnimatorController(), other);

  f.anim->SetRuntimeAnimatorController(nullptr);
  f.Frames(1);
  EXPECT_EQ(f.anim->currentStateName(), "");
}

}  // namespace
