// Tweens as the game uses them: eases, timing, loops, sequences, punches, paths and stopping.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Tweens.hpp"

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;
using engine::Vec3;

namespace {

// The frame numbers expected below rest on this step: 0.1 s is 6 frames, 0.5 s is 30 and 1 s is
// 60.
constexpr float kStep = 1.0f / 60.0f;

// The members are public so that the stop actions of the kill tests can reach them through a
// TweenTest reference. They are initialised in the order declared, and each needs the ones above
// it, so the engine must stay first.
class TweenTest : public ::testing::Test {
 public:
  engine::Engine e;
  Tweens& tweens = Tweens::Of(e);
  engine::SceneObject* obj = e.CreateObject("card");
  engine::Transform* t = obj->transform();

  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i)
      e.Frame(dt);
  }
  // Runs frames of `dt` until `seconds` of frame time have passed since now.
  void Run(float seconds, float dt = kStep) {
    // Rounds to the nearest whole frame: 0.25 s at 1/60 s is 15 frames, and 0.01 s is 0.6 of a
    // frame and runs as one.
    int n = static_cast<int>(seconds / dt + 0.5f);
    Frames(n, dt);
  }
};

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Starts tweens from a component's Update, as game code does.
class Starter : public engine::Component {
 public:
  std::function<void(Starter&)> onFirstUpdate;
  void Update() override {
    if (onFirstUpdate) {
      // The action is moved out and the member cleared before the call, so it runs once, and it
      // may set another action for a later frame without that being wiped. The explicit null is
      // needed because a moved-from std::function has no guaranteed state.
      auto f = std::move(onFirstUpdate);
      onFirstUpdate = nullptr;
      f(*this);
    }
  }
};

// ---- eases --------------------------------------------------------------------------------

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseCurves, GiveTheirKnownValuesAtChosenTimes) {
  // The values follow from the curves: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, OutExpo at 0.5
  // is 1 - 2^-5 = 0.96875. InBack and OutBack mirror each other at one half: 1 + 0.0876975 =
  // 1.0876975.
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f},      {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutExpo, 0.1f, 0.5f},
      {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::Flash, 0.25f, 0.625f},
      {Ease::Flash, 0.5f, 1.0f},         {Ease::Flash, 0.75f, 0.875f},
      {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-5f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EaseCurves, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Walks the enumerators as numbers and takes Flash as the last one, so an ease added after Flash
  // would not be covered until this bound is changed.
  for (int i = 0; i <= static_cast<int>(Ease::Flash); ++i) {
    Ease ease = static_cast<Ease>(i);
    // Exact comparison, since a tween has to land on its end points without a rounding error.
    EXPECT_EQ(engine::EaseValue(ease, 0.0f), 0.0f) << i;
    EXPECT_EQ(engine::EaseValue(ease, 1.0f), 1.0f) << i;
    EXPECT_EQ(engine::EaseValue(ease, 2.0f), 1.0f) << "progress is clamped, ease " << i;
  }
}

TEST(EaseCurves, FlashStaysBetweenStartAndEndWithItsDefaults) {
  for (int i = 0; i <= 100; ++i) {
    float v = engine::EaseValue(Ease::Flash, i / 100.0f);
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f + 1e-6f);
  }
  // The braces replace the default parameters of the ease. With 0 as the second one, progress 0.3
  // gives 0.3 back.
  EXPECT_NEAR(engine::EaseValue(Ease::Flash, 0.3f, {1, 0}), 0.3f, 1e-6f) << "period 0 is linear";
}

TEST_F(TweenTest, ATweenShowsItsEasedValueHalfWay) {
  const Ease eases[] = {Ease::Linear, Ease::InBack,  Ease::OutBack,  Ease::OutExpo,
                        Ease::Flash,  Ease::OutQuad, Ease::InOutSine};
  // No ease used here comes near -100 on the way from 10 to 20, so a tween that never wrote its
  // value would show.
  std::vector<float> seen(std::size(eases), -100);
  // The index is captured by value because it changes with each turn of the loop; the vector is
  // captured by reference and must not be resized while the tweens run.
  for (size_t i = 0; i < std::size(eases); ++i)
    tweens.Float(10, 20, 1.0f, [&seen, i](float v) { seen[i] = v; }).SetEase(eases[i]);
  // 30 frames are half of the 1 s duration. OutQuad, for one, is at 0.75 then, so its tween shows
  // 10 + 10 * 0.75 = 17.5.
  Frames(30);
  for (size_t i = 0; i < std::size(eases); ++i)
    EXPECT_NEAR(seen[i], 10 + 10 * engine::EaseValue(eases[i], 0.5f), 1e-3f) << i;
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
  tweens.Move(t, {8, 0, 0}, 1.0f);
  Frames(30);
  // OutQuad at one half gives 8 * 0.75 = 6, where a linear tween would stand at 4.
  EXPECT_NEAR(t->position().x, 6.0f, 1e-3f);
}

// ---- timing -------------------------------------------------------------------------------

TEST_F(TweenTest, ATweenStartedInAnUpdateCompletesAtTheFirstTweenPhaseItsTimeHasElapsed) {
  struct Record {
    // Frame numbers are not negative, so -1 means that the callback has not run.
    int64_t started = -1, completed = -1;
    int completes = 0;
  } rec;
  int64_t createdIn = -1;
  auto* s = obj->AddComponent<Starter>();
  // The component's Update comes before the tween phase of the same frame, so the tween made here
  // can still start in that frame.
  s->onFirstUpdate = [&](Starter& self) {
    createdIn = self.engine().time().frameCount;
    Tweens::Of(self.engine())
        .Scale(self.transform(), 2.0f, 0.5f)
        .OnStart([&] { rec.started = e.time().frameCount; })
        .OnComplete([&] {
          rec.completed = e.time().frameCount;
          ++rec.completes;
        });
  };
  Frames(40);
  ASSERT_GT(createdIn, 0);
  EXPECT_EQ(rec.started, createdIn) << "starts in the tween phase of its own frame, at clock 0";
  // The clock stands at 0 in the frame of creation, and 0.5 s is 30 steps, so the end falls 30
  // frames later. The 40 frames run above leave room to notice a second completion.
  EXPECT_EQ(rec.completed, createdIn + 30);
  EXPECT_EQ(rec.completes, 1);
  ExpectNear(t->localScale(), {2, 2, 2});
}

TEST_F(TweenTest, ADelayCountsDownFirstAndTheStartValueIsReadWhenItEnds) {
  int64_t started = -1, completed = -1;
  Tween tw = tweens.Move(t, {10, 0, 0}, 0.5f)
                 .SetEase(Ease::Linear)
                 .SetDelay(0.1f)
                 .OnStart([&] { started = e.time().frameCount; })
                 .OnComplete([&] { completed = e.time().frameCount; });
  // The delay of 0.1 s is 6 frames, and the object is moved to 4 after the third. The tween starts
  // at frame 6 from 4, is half way to 10 at frame 21, which is 7, and completes at 6 + 30 = 36.
  Frames(3);
  t->SetPosition({4, 0, 0});  // moved by other code during the delay
  Frames(3);
  EXPECT_EQ(started, 6);
  EXPECT_FLOAT_EQ(t->position().x, 4.0f) << "starts from where the object is after the delay";
  Frames(15);
  EXPECT_NEAR(t->position().x, 7.0f, 1e-3f);
  EXPECT_TRUE(tw);
  Frames(15);
  EXPECT_EQ(completed, 36);
  EXPECT_FALSE(tw);
}

TEST_F(TweenTest, UpdateRunsAfterEveryAppliedValueAndCompleteAfterTheFinalOne) {
  std::vector<std::string> order;
  // The setter turns thirds into labels: 1/3 becomes v1 and 2/3 becomes v2. No v0 is expected,
  // because a tween made between frames has already advanced one step when its first value is
  // applied.
  tweens
      .Float(0, 1, 3 * kStep,
             [&](float v) { order.push_back("v" + std::to_string(int(v * 3 + 0.5f))); })
      .SetEase(Ease::Linear)
      .OnStart([&] { order.push_back("start"); })
      .OnUpdate([&] { order.push_back("update"); })
      .OnComplete([&] { order.push_back("complete"); });
  // The tween lasts three frames; the two extra ones show that nothing follows the completion.
  Frames(5);
  std::vector<std::string> expected = {"start",  "v1", "update", "v2",
                                       "update", "v3", "update", "complete"};
  EXPECT_EQ(order, expected);
}

// ---- loops --------------------------------------------------------------------------------

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  // The lists of the loops that end run past the last play, to show that the final value stays.
  std::vector<float> everyQuarterSecond;  // after 1, 2, 3 ... frames of 0.25 s
  int completeAfterFrames;                // -1: never
};

TEST_F(TweenTest, LoopsOfEachKindCountTheirPlays) {
  // At the turn of a play, Restart already shows the start of the next one: 0 at frame 4, and 1
  // only at the end of the last play. Yoyo touches its far end before turning, and with an even
  // number of plays ends at 0. Incremental starts its second play from 1 and so ends at 2.
  const LoopCase cases[] = {
      {"restart twice", 2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1, 1}, 8},
      {"yoyo three plays",
       3,
       LoopType::Yoyo,
       {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1, 1},
       12},
      {"yoyo two plays ends at the start", 2, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0}, 4},
      {"incremental twice", 2, LoopType::Incremental, {0.5f, 1, 1.5f, 2, 2}, 4},
      {"yoyo forever", -1, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0, 0.5f}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float value = -1;
    int completedAt = -1, frame = 0;
    // The Restart case and the yoyo with three plays list a value for each 0.25 s; the other cases
    // list one for each 0.5 s.
    float step = c.type == LoopType::Restart || c.loops == 3 ? 0.25f : 0.5f;
    Tween tw = tweens.Float(0, 1, 1.0f, [&](float v) { value = v; })
                   .SetEase(Ease::Linear)
                   .SetLoops(c.loops, c.type)
                   .OnComplete([&] { completedAt = frame; });
    for (float expected : c.everyQuarterSecond) {
      // Raised before the engine runs, so that the completion callback records the number of the
      // frame it happens in, counted from 1.
      ++frame;
      e.Frame(step);
      EXPECT_NEAR(value, expected, 1e-5f) << "after frame " << frame;
    }
    EXPECT_EQ(completedAt, c.completeAfterFrames);
    EXPECT_EQ(static_cast<bool>(tw), c.completeAfterFrames < 0);
    // The endless case is still running here, and its setter refers to locals of this turn of the
    // loop, so it must be stopped before they go.
    tw.Kill();
  }
}

TEST_F(TweenTest, TheGamesPulseLoopsForeverBackAndForthUntilStopped) {
  Tween pulse = tweens.Scale(t, 1.15f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Run(0.5f);
  ExpectNear(t->localScale(), {1.15f, 1.15f, 1.15f});
  Run(0.25f);
  ExpectNear(t->localScale(), {1.075f, 1.075f, 1.075f});
  // This brings the total to 101 s, or 202 plays of 0.5 s. An even number of yoyo plays ends at
  // the starting scale 1; the wider tolerance allows for rounding over about 6000 frames.
  Run(100.25f);
  ExpectNear(t->localScale(), {1, 1, 1}, 1e-3f);
  EXPECT_TRUE(pulse);
  pulse.Kill();
  EXPECT_FALSE(pulse);
}

// ---- sequences ----------------------------------------------------------------------------

TEST_F(TweenTest, ASequencePlaysItsChildrenOneAfterAnotherEachFromWhereItStarts) {
  // A coin: out to a scatter point, a pause, then into the counter.
  int64_t arrived = -1, secondStarted = -1;
  int arrivals = 0;
  Tween seq = tweens.Sequence();
  // The 0.15f given to the second Append is the pause before that child, so the child begins at
  // 0.5 + 0.15 = 0.65 s, and the whole lasts 1.15 s.
  seq.Append(tweens.Move(t, {100, 0, 0}, 0.5f).SetEase(Ease::OutBack))
      .Append(tweens.Move(t, {100, 300, 0}, 0.5f).SetEase(Ease::Linear).OnStart([&] {
        secondStarted = e.time().frameCount;
      }),
              0.15f)
      .OnComplete([&] {
        arrived = e.time().frameCount;
        ++arrivals;
      });
  EXPECT_FLOAT_EQ(seq.Duration(), 1.15f);
  Frames(30);
  ExpectNear(t->position(), {100, 0, 0});
  // Frame 38 is at 0.633 s, still inside the pause, so the object rests and the second child has
  // not started.
  Frames(8);
  ExpectNear(t->position(), {100, 0, 0});
  EXPECT_EQ(secondStarted, -1);
  Frames(1);
  EXPECT_EQ(secondStarted, 39) << "starts at the first phase with 0.65 s elapsed";
  // Frame 53 is at 0.883 s, 0.233 s into the second child: 300 * 0.233 / 0.5 = 140.
  Frames(14);
  ExpectNear(t->position(), {100, 140, 0}, 0.1f);
  Frames(16);
  // 1.15 s is 69 frames.
  EXPECT_EQ(arrived, 69);
  EXPECT_EQ(arrivals, 1);
  ExpectNear(t->position(), {100, 300, 0});
  EXPECT_FALSE(seq);
}

TEST_F(TweenTest, InsertAndIntervalPlaceChildrenAtTheirTimes) {
  std::vector<std::pair<std::string, int64_t>> log;
  // Makes a callback that logs a label with the frame it ran in. The label is captured by value,
  // as the parameter is gone by the time the callback runs.
  auto mark = [&](const char* what) {
    return [&log, what, this] { log.emplace_back(what, e.time().frameCount); };
  };
  engine::SceneObject* other = e.CreateObject("other");
  Tween seq = tweens.Sequence();
  // The child a runs from 0 to 0.25 s, the interval lasts to 0.5 s, and b runs from there to 0.75
  // s. Join starts c together with b, so c ends at 1 s. Insert puts d at 0.1 s whatever was
  // appended before it.
  seq.Append(tweens.Scale(t, 0.5f, 0.25f).OnComplete(mark("a")))
      .AppendInterval(0.25f)
      .Append(tweens.Scale(t, 1.0f, 0.25f).OnComplete(mark("b")))
      .Join(tweens.Scale(other->transform(), 2.0f, 0.5f).OnComplete(mark("c")))
      .Insert(0.1f, tweens.Float(0, 1, 0, nullptr).OnStart(mark("d")))
      .OnComplete(mark("seq"));
  // The longest child sets the length: c ends at 1 s, after b.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  Run(1.1f);
  // The times become frames at 60 a second: 0.1 s is 6, 0.25 s is 15, 0.75 s is 45. At frame 60
  // the last child reports before the sequence does.
  std::vector<std::pair<std::string, int64_t>> expected = {
      {"d", 6}, {"a", 15}, {"b", 45}, {"c", 60}, {"seq", 60}};
  EXPECT_EQ(log, expected);
}

// ---- punch and path -----------------------------------------------------------------------

TEST_F(TweenTest, APunchSwellsAndReturnsExactlyToItsStart) {
  t->SetLocalScale({1, 1, 1});
  tweens.PunchScale(t, {0.15f, 0.15f, 0.15f}, 0.25f, 0, 1).SetEase(Ease::Linear);
  // Two frames of 0.125 s make up the 0.25 s, so the first one stops at the peak, with the whole
  // punch added: 1 + 0.15.
  e.Frame(0.125f);
  ExpectNear(t->localScale(), {1.15f, 1.15f, 1.15f});
  e.Frame(0.125f);
  // Compared exactly: a punch that came back with a small error would let the scale drift with
  // each repeat.
  EXPECT_EQ(t->localScale(), Vec3(1, 1, 1));

  // The pack card's punch: inwards, ten vibrations; it also ends on its start.
  tweens.PunchScale(t, {-0.85f, -0.85f, -0.85f}, 0.25f, 10, 1).SetEase(Ease::Linear);
  float lowest = 1;
  for (int i = 0; i < 15; ++i) {
    e.Frame(kStep);
    lowest = std::min(lowest, t->localScale().x);
  }
  // The final check alone would also pass if nothing moved, so this one makes sure that the scale
  // really dipped on the way.
  EXPECT_LT(lowest, 0.5f);
  ExpectNear(t->localScale(), {1, 1, 1}, 1e-6f);
}

TEST_F(TweenTest, APathStartsFromTheObjectAndRunsThroughItsPointsAtEvenSpeed) {
  t->SetPosition({0, 0, 0});
  // The object's own position is the start of the path and is not listed. From 0 through 10 to 20,
  // half the time at even speed is at 10.
  std::vector<Vec3> points = {{10, 0, 0}, {20, 0, 0}};
  tweens.Path(t, points, 1.0f, engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
      .SetEase(Ease::Linear)
      .SetLookAt(0.05f);
  Run(0.5f);
  ExpectNear(t->position(), {10, 0, 0}, 1e-2f);
  ExpectNear(t->forward(), {1, 0, 0}, 1e-3f);
  Run(0.5f);
  ExpectNear(t->position(), {20, 0, 0}, 1e-5f);
}

TEST_F(TweenTest, ASideViewPathTurnsOnlyAboutZ) {
  // The star's flight: start, a middle point pushed sideways, target, in the x-y plane.
  std::vector<Vec3> points = {{0, 0, 0}, {-500, 500, 0}, {0, 1000, 0}};
  tweens.Path(t, points, 0.85f, engine::PathType::CatmullRom, engine::PathMode::SideView2D, 10)
      .SetEase(Ease::Linear)
      .SetLookAt(0.05f);
  Run(0.1f);
  // In the side view it is the right axis that points along the path. Early on, the path leads
  // towards negative x and positive y, and z has to stay 0.
  Vec3 right = t->right();
  EXPECT_NEAR(right.z, 0.0f, 1e-5f);
  EXPECT_LT(right.x, 0.0f) << "heads left and up first";
  EXPECT_GT(right.y, 0.0f);
  // Together with the 0.1 s above this is 0.9 s, just past the 0.85 s of the path.
  Run(0.8f);
  ExpectNear(t->position(), {0, 1000, 0}, 1e-3f);
}

TEST_F(TweenTest, AWalkerLoopsItsPathByRestartingAtTheFirstPoint) {
  t->SetPosition({0, 0, 0});
  std::vector<Vec3> points = {{0, 0, 10}, {10, 0, 10}};
  tweens.Path(t, points, 2.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
  // The route goes from the origin to z 10 and then along x, two legs of 10, so half the time
  // brings the walker near the corner, where z is well above 5.
  e.Frame(1.0f);
  EXPECT_GT(t->position().z, 5.0f);
  e.Frame(1.0f);
  // The first play ended with the 2 s above, and this runs one more frame. A z below 1 means that
  // the walker is back near the position it set out from.
  Run(0.01f);
  EXPECT_LT(t->position().z, 1.0f);
}

// ---- values -------------------------------------------------------------------------------

TEST_F(TweenTest, AFillReadsItsStartWhenItStartsAndStaysWithinZeroToOne) {
  struct Image : engine::Component {
    float fill = 0.4f;
  };
  auto* img = obj->AddComponent<Image>();
  tweens
      .Fill(
          img, [img] { return img->fill; }, [img](float v) { img->fill = v; }, 23.0f / 20.0f, 0.1f)
      .SetEase(Ease::Linear);
  Frames(3);
  // The target 23/20 = 1.15 is kept as it is, and the values on the way are what gets limited.
  // Half way is therefore 0.4 + 0.75 * 0.5 = 0.775; with the target cut to 1 first it would be
  // 0.7. The end would be 1.15 and reads 1.
  EXPECT_NEAR(img->fill, 0.4f + 0.75f * 0.5f, 1e-3f);
  Frames(3);
  EXPECT_FLOAT_EQ(img->fill, 1.0f);
}

TEST_F(TweenTest, TwoTweensOnOnePropertyBothRunAndTheLaterAppliesLast) {
  int firstUpdates = 0;
  tweens.Scale(t, 0.85f, 0.15f).SetEase(Ease::Linear).OnUpdate([&] { ++firstUpdates; });
  tweens.Scale(t, 1.0f, 0.15f).SetEase(Ease::Linear);
  Run(0.15f);
  // 0.15 s is 9 frames, so the first tween ran its full length although the second one writes the
  // same scale after it.
  EXPECT_EQ(firstUpdates, 9);
  ExpectNear(t->localScale(), {1, 1, 1});
}

TEST_F(TweenTest, ALocalRotationTakesTheShortTurnToItsEulerAngles) {
  t->SetLocalEulerAngles({-90, 180, 0});
  tweens.LocalRotate(t, {-90, 0, 0}, 0.5f).SetDelay(0.1f);
  Run(0.6f);
  // Directions are compared instead of angles, because at a pitch of -90 degrees different pairs
  // of yaw and roll describe the same rotation.
  Vec3 wantFwd = engine::Quat::Euler(-90, 0, 0) * Vec3::Forward();
  Vec3 wantUp = engine::Quat::Euler(-90, 0, 0) * Vec3::Up();
  ExpectNear(t->forward(), wantFwd, 1e-4f);
  ExpectNear(t->up(), wantUp, 1e-4f);
}

// ---- duration 0 ---------------------------------------------------------------------------

TEST_F(TweenTest, DurationZeroSetsTheValueAtTheCallAndCompletesAtTheNextTweenPhase) {
  int starts = 0, completes = 0;
  Tween tw = tweens.Scale(t, 0.0f, 0).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
  EXPECT_EQ(t->localScale(), Vec3(0, 0, 0)) << "applied inside the call";
  EXPECT_TRUE(tw);
  t->SetLocalScale({0.5f, 0.5f, 0.5f});  // later code in the same frame wins
  // This frame completes the tween without writing the value again, so the 0.5 set by the line
  // above must remain.
  e.Frame(kStep);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(tw);
  EXPECT_EQ(t->localScale(), Vec3(0.5f, 0.5f, 0.5f));

  tweens.LocalMove(t, {1, 2, 3}, 0).SetDelay(0.5f);
  EXPECT_EQ(t->localPosition(), Vec3(0, 0, 0)) << "a delay puts the value off until it ends";
  Run(0.5f);
  EXPECT_EQ(t->localPosition(), Vec3(1, 2, 3));
}

// ---- stopping: one contract -----------------------------------------------------------------

enum class StopFrom { kOutside, kOwnOnStart, kOwnOnUpdate };

struct KillCase {
  const char* name;
  float delay;      // of the tween under test
  int framesFirst;  // frames before the stop (from inside: the update that stops it)
  StopFrom from;
  // Takes the handle by reference, and the fixture for its current object and transform.
  std::function<void(TweenTest&, Tween&)> stop;
};

class TweenKillTest : public TweenTest {};

TEST_F(TweenKillTest, StoppingOrDestroyingEndsTweensWhereTheyStandAndNoCallbackRunsAgain) {
  auto killTarget = [](TweenTest& f, Tween&) { f.tweens.Kill(f.t); };
  auto killObject = [](TweenTest& f, Tween&) { f.tweens.Kill(f.obj); };
  auto killHandle = [](TweenTest&, Tween& tw) { tw.Kill(); };
  auto destroy = [](TweenTest& f, Tween&) { f.e.Destroy(f.obj); };
  const KillCase cases[] = {
      {"Kill(transform)", 0, 10, StopFrom::kOutside, killTarget},
      {"Kill(object)", 0, 10, StopFrom::kOutside, killObject},
      {"handle Kill", 0, 10, StopFrom::kOutside, killHandle},
      {"Destroy(object)", 0, 10, StopFrom::kOutside, destroy},
      {"Destroy(parent)", 0, 10, StopFrom::kOutside,
       [](TweenTest& f, Tween&) {
         // Destroying the parent must reach the tween of its child, whose own object was never
         // passed to Destroy.
         engine::SceneObject* p = f.e.CreateObject("parent");
         f.t->SetParent(p->transform());
         f.e.Destroy(p);
       }},
      {"delayed, not started, Kill", 1.0f, 10, StopFrom::kOutside, killTarget},
      {"delayed, not started, Destroy", 1.0f, 10, StopFrom::kOutside, destroy},
      {"handle Kill inside its own OnUpdate", 0, 3, StopFrom::kOwnOnUpdate, killHandle},
      {"Kill(transform) inside its own OnUpdate", 0, 3, StopFrom::kOwnOnUpdate, killTarget},
      {"Destroy(object) inside its own OnUpdate", 0, 3, StopFrom::kOwnOnUpdate, destroy},
      {"handle Kill inside its own OnStart", 0.5f, 0, StopFrom::kOwnOnStart, killHandle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Some cases destroy the object, so each gets a new one. It goes into the fixture's own
    // members, as the stop actions read those.
    obj = e.CreateObject("card");
    t = obj->transform();
    // Lets the test ask later whether the object is still there without touching the raw pointer.
    engine::Ref<engine::SceneObject> objRef(obj);
    int calls = 0, updates = 0;
    bool stopped = false;
    Vec3 stood{};
    Tween tw;
    // Notes the position before stopping, while the transform is surely valid. The handle is
    // captured by reference because it is assigned below, before the first frame can call this.
    auto stopHere = [&] {
      stood = t->position();
      stopped = true;
      c.stop(*this, tw);
    };
    tw = tweens.Move(t, {60, 0, 0}, 1.0f)
             .SetDelay(c.delay)
             .OnStart([&] {
               ++calls;
               if (c.from == StopFrom::kOwnOnStart) stopHere();
             })
             .OnUpdate([&] {
               ++calls;
               // The counter rises just in the cases that stop from OnUpdate, so framesFirst is
               // the number of the update that does the stopping: 3 means the third.
               if (c.from == StopFrom::kOwnOnUpdate && ++updates == c.framesFirst) stopHere();
             })
             .OnComplete([&] { ++calls; });
    if (c.from == StopFrom::kOutside) {
      Frames(c.framesFirst);
      stopHere();
    } else {
      // The limit keeps a callback that never comes from hanging the test. The longest wait is the
      // delay of 0.5 s, 30 frames.
      for (int i = 0; i < 100 && !stopped; ++i)
        Frames(1);
    }
    ASSERT_TRUE(stopped);
    // Read after the stop, so the callback that did the stopping is already counted.
    int before = calls;
    EXPECT_FALSE(tw) << "the handle reads ended at once";
    bool destroyed = !objRef.IsLiveAndWell();
    // The rest of the stop frame and many more: nothing moves, nothing is called.
    Frames(120);
    EXPECT_EQ(calls, before);
    // After a destroy the transform is gone once the frames above have run, so the position may be
    // read only when the object lives.
    if (!destroyed) {
      EXPECT_EQ(t->position(), stood);
    }
    EXPECT_EQ(tweens.active(), 0u);
  }
}

TEST_F(TweenKillTest, KillingATargetFromAnotherTweensCallbackStopsItInTheSameUpdate) {
  engine::SceneObject* b = e.CreateObject("b");
  int bUpdates = 0;
  tweens.Float(0, 1, 1.0f, nullptr).OnUpdate([&] {
    // This tween was made first, so its callback comes before the other tween's turn in the same
    // update. At frame 5 the scale tween is ended before its fifth update, which leaves 4.
    if (e.time().frameCount == 5) tweens.Kill(b);
  });
  tweens.Scale(b->transform(), 3.0f, 1.0f).OnUpdate([&] { ++bUpdates; });
  Frames(30);
  EXPECT_EQ(bUpdates, 4);
}

TEST_F(TweenKillTest, ObjectDestroyedInAnUpdateGetsNoTweenCallbackThatFrame) {
  int calls = 0;
  tweens.Float(0, 1, 1.0f, [&](float) { ++calls; }).SetTarget(obj).OnUpdate([&] { ++calls; });
  auto* killer = e.CreateObject("killer")->AddComponent<Starter>();
  Frames(2);
  int before = calls;
  Tween late;
  // Runs in an Update, ahead of the tween phase of that frame. The destroyed object can still be
  // reached here, as it goes at the end of the frame.
  killer->onFirstUpdate = [&](Starter&) {
    e.Destroy(obj);
    // With duration 0 this tween would complete in this very frame if it were accepted.
    late = tweens.Scale(obj->transform(), 2.0f, 0.0f).OnComplete([&] { ++calls; });
  };
  Frames(5);
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(late) << "an object being destroyed gets no new tween";
}

TEST_F(TweenKillTest, ASequenceEndsSilentlyWhenAChildsTargetIsDestroyed) {
  engine::SceneObject* coin = e.CreateObject("coin");
  int calls = 0;
  Tween seq = tweens.Sequence();
  seq.Append(tweens.Move(t, {1, 0, 0}, 0.5f))
      .Append(tweens.Move(coin->transform(), {0, 1, 0}, 0.5f).OnComplete([&] { ++calls; }))
      .OnComplete([&] { ++calls; });
  Frames(10);
  // After 10 frames the first child is still playing and the coin's child has not started, yet
  // losing the coin ends the whole sequence.
  e.Destroy(coin);
  EXPECT_FALSE(seq);
  Frames(100);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenKillTest, ADelayedFloatTiedToAComponentDiesWithItsObject) {
  auto* owner = obj->AddComponent<Starter>();
  int calls = 0;
  // A float tween moves no object of its own; SetTarget is what ties its life to the component.
  tweens.Float(1, 0, 1.2f, [&](float) { ++calls; }).SetDelay(0.1f).SetTarget(owner).OnComplete([&] {
    ++calls;
  });
  // Three frames are half of the 0.1 s delay, so not even the setter has been called when the
  // object goes.
  Frames(3);
  e.Destroy(obj);
  Frames(120);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenKillTest, AnUntiedFloatEndsWithItsSceneWhileATiedOneLivesOn) {
  e.RegisterScene(0, "home", [](engine::Engine&) {});
  e.RegisterScene(1, "level", [](engine::Engine&) {});
  e.LoadSceneNow(0);
  engine::SceneObject* keeper = e.CreateObject("transition");
  // The keeper outlives the scene change, and so does the tween tied to it.
  e.DontDestroyOnLoad(keeper);
  int untied = 0, tied = 0;
  tweens.Float(0, 1, 2.0f, [&](float) { ++untied; });
  tweens.Float(0, 1, 2.0f, [&](float) { ++tied; }).SetTarget(keeper);
  Frames(10);
  // The load is only asked for here and happens in the next frame, after its tween phase. The
  // untied tween gets 10 + 1 calls, the tied one all 20.
  e.LoadScene(1);
  Frames(10);
  EXPECT_EQ(untied, 11) << "runs in the frame that asks for the load, nothing after it";
  EXPECT_EQ(tied, 20);
}

TEST_F(TweenKillTest, ATransformTweenGivenAnOwnerStopsWithEither) {
  auto* owner = e.CreateObject("hud")->AddComponent<Starter>();
  Tween a = tweens.Scale(t, 2.0f, 1.0f).SetTarget(owner);
  Tween b = tweens.Scale(t, 2.0f, 1.0f).SetTarget(owner);
  // Kill returns how many tweens it ended: a and b both move this transform.
  EXPECT_EQ(tweens.Kill(t), 2);
  EXPECT_FALSE(a);
  Tween c = tweens.Scale(t, 2.0f, 1.0f).SetTarget(owner);
  // Only c is left by now, and this time it ends through its owner and not its transform.
  EXPECT_EQ(tweens.Kill(owner), 1);
  EXPECT_FALSE(c);
  EXPECT_FALSE(b);
}

// Runs its action once, in the LateUpdate after the tween phase.
class LateOnce : public engine::Component {
 public:
  std::function<void()> action;
  void LateUpdate() override {
    // The exchange empties the member before the action runs, so the action runs once and may set
    // a new one.
    if (action) std::exchange(action, nullptr)();
  }
};

TEST_F(TweenKillTest, AHandleKeptPastItsObjectsEndTouchesNothing) {
  // Made and orphaned after the tween phase, the handle still names its tween once the object is
  // gone at the end of the frame, until the next tween phase ends it.
  struct Case {
    const char* name;
    std::function<void(Tween&)> call;
  };
  // SetDelay and SetRelative would write to the transform, which no longer exists at that point,
  // so each call has to notice that the target is gone before it acts.
  const Case cases[] = {
      {"SetDelay (takes back the value set at the call)", [](Tween& tw) { tw.SetDelay(0.5f); }},
      {"SetRelative (sets the value again)", [](Tween& tw) { tw.SetRelative(); }},
      {"SetLoops", [](Tween& tw) { tw.SetLoops(3, LoopType::Yoyo); }},
      {"Kill", [](Tween& tw) { tw.Kill(); }},
  };
  auto* late = e.CreateObject("director")->AddComponent<LateOnce>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject* card = e.CreateObject("card");
    int calls = 0;
    Tween tw;
    // LateUpdate comes after the tween phase, so the tween has its value set but cannot complete
    // before the object goes at the end of the frame.
    late->action = [&] {
      tw = tweens.Scale(card->transform(), 0.0f, 0).OnComplete([&] { ++calls; });
      e.Destroy(card);
    };
    Frames(1);
    c.call(tw);
    EXPECT_FALSE(tw);
    // 60 frames outlast the 0.5 s delay that one of the cases sets, so a tween that had survived
    // would complete here and be counted.
    Frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.active(), 0u);
  }
}

TEST(TweenCallbacks, TheGamesCapturesLiveInline) {
  struct Card {
    int n = 0;
  } card;
  std::function<void()> continuation = [&card] { ++card.n; };
  // A pointer and a std::function are the larger of the two captures that must fit without a heap
  // allocation.
  engine::TweenCallback<void()> withContinuation = [p = &card, continuation] {
    ++p->n;
    continuation();
  };
  engine::TweenCallback<void(float)> writer = [p = &card](float v) { p->n = int(v); };
  EXPECT_TRUE(withContinuation.IsInline());
  EXPECT_TRUE(writer.IsInline());
  withContinuation();
  // One call adds 2: one for the lambda itself and one for the continuation.
  EXPECT_EQ(card.n, 2);
  engine::TweenCallback<void()> moved = std::move(withContinuation);
  // Moving empties the source, so only the new owner can run the callback; its call takes the
  // count from 2 to 4.
  EXPECT_FALSE(withContinuation);
  moved();
  EXPECT_EQ(card.n, 4);
  struct Big {
    char bytes[200] = {};
  };
  engine::TweenCallback<void()> big = [b = Big{}, &card] { card.n = b.bytes[0]; };
  EXPECT_FALSE(big.IsInline()) << "larger captures still work, from the heap";
  big();
  // The captured bytes are all zero, so the change from 4 to 0 proves that the large callback ran.
  EXPECT_EQ(card.n, 0);
}

// ---- changes during the update ------------------------------------------------------------

TEST_F(TweenTest, ATweenMadeInACompletionJoinsAfterTheUpdateAndKeepsNominalTime) {
  int64_t secondDone = -1;
  // The first tween completes at frame 30. The second counts from that moment, so its 0.5 s end at
  // frame 60; had its clock started a frame later, chained tweens would fall behind by one frame
  // at each link.
  tweens.Scale(t, 0.5f, 0.5f).OnComplete([&] {
    tweens.Scale(t, 1.0f, 0.5f).OnComplete([&] { secondDone = e.time().frameCount; });
  });
  Frames(70);
  EXPECT_EQ(secondDone, 60) << "starts at the completing frame's time";
  ExpectNear(t->localScale(), {1, 1, 1});
}

TEST_F(TweenTest, HandlesReadEndedOnceTheirEngineIsGone) {
  Tween tw;
  {
    engine::Engine other;
    // The tween belongs to the inner engine, while the handle is declared outside the block and
    // outlives it.
    tw = Tweens::Of(other).Float(0, 1, 10, nullptr);
    EXPECT_TRUE(tw);
  }
  EXPECT_FALSE(tw);
  tw.Kill();  // harmless
  EXPECT_FALSE(Tween());
}

TEST_F(TweenTest, ThePoolIsReusedOnceWarm) {
  // Warms the pool up: each round has 100 tweens of 0.1 s and runs for 0.2 s, so all have ended
  // before the next round begins.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 100; ++i)
      tweens.Scale(t, float(i), 0.1f).OnComplete([] {});
    Run(0.2f);
  }
  size_t warm = tweens.poolSize();
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 100; ++i)
      tweens.Scale(t, float(i), 0.1f).OnComplete([] {});
    Run(0.2f);
  }
  // Five more rounds of the same load must find enough free places; growth here would mean that
  // ended tweens are not given back.
  EXPECT_EQ(tweens.poolSize(), warm);
  EXPECT_EQ(tweens.active(), 0u);
}

}  // namespace
