// One pooled tween record of the tween service; private to Tweens and Tween.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Ease.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Transform.hpp"
#include "platform/Tween.hpp"
#include "platform/TweenCallback.hpp"

namespace engine {

namespace tween_detail {
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
enum Kind {
  kMove,
  kMoveY,
  kLocalMove,
  kLocalMoveX,
  kLocalMoveY,
  kRotate,
  kScale,
  kPunch,
  kPath,
  kFill,
  kFloat,
  kSequence,
};
}  // namespace tween_detail

/// What a tween is, its clock, its values and its actions. Reused from the pool: `Reset` keeps
/// the vectors' capacity, so a reused slot allocates nothing.
struct TweenSlot {
  struct Child {
    uint32_t index;
    double at;
  };

  uint32_t generation = 1;
  bool used = false;
  bool dead = false;        // killed, or its owner went
  bool ended = false;       // completed
  bool captured = false;    // start values read
  bool startFired = false;  // OnStart ran (or was due)
  bool instant = false;     // duration 0: the end value was applied at creation
  bool relative = false;
  bool prepended = false;    // a path put the object's start position in front of its points
  bool playStarted = false;  // inside a sequence: started in the sequence's current play
  bool playDone = false;     // inside a sequence: completed in the sequence's current play
  uint32_t parent = tween_detail::kNone;
  int kind = tween_detail::kFloat;

  Ref<Transform> transform;
  const void* key = nullptr;       // the transform or image it animates
  const void* ownerKey = nullptr;  // the owner given to SetTarget
  LifeToken life;

  Ease ease = kDefaultEase;
  EaseParams params = DefaultEaseParams(kDefaultEase);
  float duration = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  double clock = 0;
  int64_t createdFrame = 0;
  int sceneLoad = 0;  // the engine's scene-load count when the tween was made

  Vec3 from{}, to{};
  Quat qFrom{}, qTo{};
  RotateMode rotateMode = RotateMode::Shortest;
  float vibrato = 0, elasticity = 1;
  float fFrom = 0, fTo = 0;

  std::vector<Vec3> points;
  std::vector<Vec3> samples;
  std::vector<float> lengths;
  PathType pathType = PathType::CatmullRom;
  PathMode pathMode = PathMode::Full3D;
  int resolution = 10;
  float lookAhead = -1;

  std::vector<Child> children;
  double seqLength = 0;
  double lastAt = 0;
  int seqPlay = 0;

  TweenCallback<void()> onStart, onUpdate, onComplete;
  TweenCallback<void(float)> action;
  TweenCallback<float()> getter;

  // Back to a fresh state; the vectors keep their capacity so reuse allocates nothing.
  void Reset() {
    dead = ended = captured = startFired = instant = relative = prepended = false;
    playStarted = playDone = false;
    parent = tween_detail::kNone;
    kind = tween_detail::kFloat;
    transform = nullptr;
    key = ownerKey = nullptr;
    life.reset();
    ease = kDefaultEase;
    params = DefaultEaseParams(kDefaultEase);
    duration = delay = 0;
    loops = 1;
    loopType = LoopType::Restart;
    clock = 0;
    from = to = Vec3{};
    qFrom = qTo = Quat{};
    rotateMode = RotateMode::Shortest;
    vibrato = 0;
    elasticity = 1;
    fFrom = fTo = 0;
    points.clear();
    samples.clear();
    lengths.clear();
    lookAhead = -1;
    children.clear();
    seqLength = lastAt = 0;
    seqPlay = 0;
    onStart.Reset();
    onUpdate.Reset();
    onComplete.Reset();
    action.Reset();
    getter.Reset();
  }
};

}  // namespace engine
