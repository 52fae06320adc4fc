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
enum Kind : uint8_t {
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
// Kinds that move a transform (and so end with its object).
inline bool MovesTransform(uint8_t kind) {
  return kind <= kPath;
}
// Kinds that set one value straight from their start and end values: moves, scales, numbers.
inline bool SetsPlainly(uint8_t kind) {
  return kind <= kLocalMoveY || kind == kScale || kind == kFill || kind == kFloat;
}
}  // namespace tween_detail

/// What a tween needs only when it is made, starts or ends, and for sequences, paths, rotations
/// and actions. Kept apart from `TweenSlot` so that the records the tween phase walks every
/// frame stay small and side by side.
struct TweenCold {
  struct Child {
    uint32_t index;
    double at;
  };

  Ref<Transform> transform;        // holds the life `TweenSlot::targetLife` points at
  const void* key = nullptr;       // the transform or image it animates
  const void* ownerKey = nullptr;  // the owner given to SetTarget
  LifeToken life;                  // the owner's; `TweenSlot::ownerLife` points at it

  Quat qFrom{}, qTo{};
  RotateMode rotateMode = RotateMode::Shortest;
  float vibrato = 0, elasticity = 1;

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
    transform = nullptr;
    key = ownerKey = nullptr;
    life.reset();
    qFrom = qTo = Quat{};
    rotateMode = RotateMode::Shortest;
    vibrato = 0;
    elasticity = 1;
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

/// A tween's clock, values and state: all that an update of a running tween reads, in two cache
/// lines. Everything else is in its `TweenCold`, which stays where it is for the slot's life.
struct TweenSlot {
  using Child = TweenCold::Child;

  double clock = 0;
  Transform* target = nullptr;       // the transform moved; valid while `targetLife` is alive
  const Life* targetLife = nullptr;  // the transform's object's life
  const Life* ownerLife = nullptr;   // the life of the owner given to SetTarget, if any
  TweenCold* cold = nullptr;         // set once, when the pool grows

  Vec3 from{}, to{};
  float fFrom = 0, fTo = 0;
  float duration = 0;
  float delay = 0;
  EaseParams params = DefaultEaseParams(kDefaultEase);
  int loops = 1;
  uint32_t generation = 1;
  uint32_t parent = tween_detail::kNone;
  uint32_t createdFrame = 0;  // the engine's frame count when the tween was made (low bits)
  int sceneLoad = 0;          // the engine's scene-load count when the tween was made
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  uint8_t kind = tween_detail::kFloat;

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
  bool updates = false;      // has an OnUpdate action
  bool glides = false;       // started, of a plain kind, no update action

  // After a change of what `glides` depends on.
  void Refresh() { glides = startFired && !instant && !updates && tween_detail::SetsPlainly(kind); }

  // The transform, or null once its object is gone.
  Transform* Target() const { return targetLife && targetLife->alive ? target : nullptr; }

  // Back to a fresh state (the generation and the cold record's place stay).
  void Reset() {
    clock = 0;
    target = nullptr;
    targetLife = ownerLife = nullptr;
    from = to = Vec3{};
    fFrom = fTo = 0;
    duration = delay = 0;
    params = DefaultEaseParams(kDefaultEase);
    loops = 1;
    parent = tween_detail::kNone;
    ease = kDefaultEase;
    loopType = LoopType::Restart;
    kind = tween_detail::kFloat;
    dead = ended = captured = startFired = instant = relative = prepended = false;
    playStarted = playDone = updates = glides = false;
    cold->Reset();
  }
};

static_assert(sizeof(TweenSlot) <= 128, "a running tween's record fits two cache lines");

}  // namespace engine
