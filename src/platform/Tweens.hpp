// The engine's tween service: creates, advances and stops every tween of one engine.
//
//   _tween = Tweens::Of(e).Scale(visual, 1.15f, 0.5f).SetEase(Ease::Linear)
//                .SetLoops(-1, LoopType::Yoyo);
//   Tweens::Of(e).Float(1.0f, 0.0f, 1.2f, [group](float v) { ... })
//       .SetDelay(0.1f).SetTarget(group).OnComplete([] { ... });
//   Tweens::Of(e).Kill(visual);  // every tween of that transform, without completing them
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Ease.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Tween.hpp"
#include "platform/TweenCallback.hpp"

namespace engine {

class Engine;
class SceneObject;
class Transform;
struct TweenSlot;

/// Timing rule. A tween records the engine's time T0 of the frame in which it is created (before
/// the first frame: the time then). At each later tween phase (frame step 6) of a frame at time T
/// its clock reads T - T0, accumulated from each frame's deltaTime; a tween created before the
/// tween phase of its frame is first updated in that same phase at clock 0, one created during
/// or after that phase is first updated in the next frame's phase. With delay w, duration d and
/// n plays, all within 1e-6 s, the same rule as a delayed step (`Scheduler`):
///   - it starts (reads its start value from the target, runs OnStart) at the first tween phase
///     with T - T0 >= w;
///   - at that and every later phase it applies the value at play time T - T0 - w, then runs
///     OnUpdate;
///   - it completes at the first tween phase with T - T0 >= w + n * d: the final value is
///     applied, OnUpdate runs, then OnComplete, once; the handle then tests false.
/// So a 0.5 s tween created in an Update at 60 frames a second completes 30 frames later.
/// Duration 0 with no delay applies the end value at once, inside the creating call (so that
/// code after it sees the value); its OnStart, OnUpdate and OnComplete run at its first tween
/// phase. Giving it a delay or putting it into a sequence in the same statement undoes that
/// early value, and it is applied when its time comes.
///
/// Targets: a transform tween belongs to its transform's object; any tween can be tied to an
/// owner with `SetTarget`. A tween whose owner is destroyed (`Engine::Destroy`: at the call, not
/// at the end of the frame) or being killed ends where it stands and none of its actions run
/// again, including a delayed tween that has not started. A sequence ends so as soon as the
/// owner of any of its children goes. Float tweens and sequences tied to nothing end at the
/// next scene load, like everything else of their scene.
///
/// Changes during the update: tweens created inside a tween action join the running list after
/// the update; tweens killed inside an action (itself included) stop at once, and their actions
/// are released after the update. Two tweens on the same property both run, in creation order,
/// the later one applying last. Tweens are pooled: after warm-up, creating one allocates nothing
/// as long as its actions fit `TweenCallback::kInlineSize` (64 bytes: `this` plus a
/// std::function fits) and a sequence has at most four children; a path tween copies its points
/// into its slot, which allocates only the first time that slot holds a longer path.
class Tweens {
 public:
  /// The engine's tween service, created on first use; it advances in the kTweens phase.
  static Tweens& Of(Engine& e);
  explicit Tweens(Engine& e);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // ---- transform tweens (null transform: a null handle). Start values are read when the tween
  // starts. Positions are world units, or logical pixels for interface objects. ----
  /// World position to `to` over `duration` seconds.
  Tween Move(Transform* t, Vec3 to, float duration);
  /// World y only (x and z are left to other code).
  Tween MoveY(Transform* t, float y, float duration);
  /// Local position to `to`.
  Tween LocalMove(Transform* t, Vec3 to, float duration);
  /// Local x only.
  Tween LocalMoveX(Transform* t, float x, float duration);
  /// Local y only.
  Tween LocalMoveY(Transform* t, float y, float duration);
  /// Local rotation to the Euler angles `euler` (degrees).
  Tween LocalRotate(Transform* t, Vec3 euler, float duration,
                    RotateMode mode = RotateMode::Shortest);
  /// Local scale to `to`.
  Tween Scale(Transform* t, Vec3 to, float duration);
  /// Uniform local scale to `to` on all three axes.
  Tween Scale(Transform* t, float to, float duration);
  /// Punches the local scale by `punch` and brings it back to where it was.
  /// Curve, with u the eased progress: offset = punch * s(u) * env(u), s(u) = sin(pi * (v + 1) *
  /// u), swings below the start scaled by `elasticity` (0..1), env = 1 for vibrato 0 and 1 - u
  /// otherwise. Vibrato 0: one swing out and back, peaking at u = 0.5. Vibrato v: v + 1
  /// half-swings, decaying. It always ends exactly on the start scale. Loops restart.
  Tween PunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
  /// A path of world `points` (copied) followed at constant speed over `duration`. The path
  /// starts at the object's position when the tween starts; that position is put in front of
  /// the points unless the first point already lies there. `resolution` is the number of samples
  /// per segment used to measure the curve (at least 1). Loops restart at the first point.
  Tween Path(Transform* t, const Vec3* points, size_t count, float duration,
             PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D,
             int resolution = 10);
  Tween Path(Transform* t, const std::vector<Vec3>& points, float duration,
             PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D,
             int resolution = 10);

  // ---- value tweens ----
  /// An image's fill amount (0..1, clamped) to `to`, read with `get` when it starts and written
  /// with `set`; tied to `image` (null: a null handle).
  Tween Fill(const Tracked* image, TweenCallback<float()> get, TweenCallback<void(float)> set,
             float to, float duration);
  /// A plain number from `from` to `to`, each value handed to `action`. Until `SetTarget` ties
  /// it to an owner, it belongs to the current scene and ends silently at the next scene load.
  Tween Float(float from, float to, float duration, TweenCallback<void(float)> action);
  /// An empty sequence (length 0) to fill with `Append`, `Insert`, `AppendInterval`, `Join`. It
  /// starts with its first update, like any tween; its children run on its clock, each reading its
  /// start value when it starts. A sequence with nothing in it completes at its first update.
  Tween Sequence();

  // ---- stopping ----
  /// Kills every tween tied to `target` (and every sequence holding one) without completing it.
  /// Returns how many were killed. Null kills nothing.
  int Kill(const void* target);
  /// An owner given to `SetTarget` (a component, an image): kills the tweens tied to it.
  int Kill(const Tracked* target);
  /// A transform and its object are one target: kills the tweens of either.
  int Kill(const Transform* target);
  int Kill(const SceneObject* target);
  /// Kills every tween.
  void KillAll();

  /// Tweens waiting, playing or looping (top-level; children of sequences not counted).
  size_t active() const;
  /// Slots in the pool (grows with the most tweens alive at once, never shrinks).
  size_t poolSize() const;

  /// The tween phase: advances every tween by `dt` seconds. The kTweens hook calls it.
  void Update(float dt);

 private:
  friend class Tween;
  using Slot = TweenSlot;
  struct Chunk;

  uint32_t Acquire();
  Slot& At(uint32_t index) const;
  Slot* Resolve(const Tween& t) const;
  Tween HandleOf(uint32_t index) const;
  uint32_t MakeTransformTween(int kind, Transform* t, float duration);
  // A transform tween whose only setting is its target (moves and scales).
  Tween TransformTo(int kind, Transform* t, Vec3 to, float duration);
  Tween Launch(uint32_t index);
  int KillKeys(const void* a, const void* b);
  bool Matches(const Slot& s, const void* a, const void* b) const;
  double TotalLength(const Slot& s) const;
  void BuildPath(Slot& s);
  Vec3 PathPoint(const Slot& s, float f) const;
  void KillSlot(Slot& s);
  void Release(uint32_t index);
  bool OwnerAlive(const Slot& s) const;
  bool Glide(Slot& s, double dt);
  bool Step(Slot& s, double dt);
  void Begin(Slot& s);
  void Render(Slot& s, double playTime, bool final);
  void ApplyAt(Slot& s, float eased, int play);
  void RenderChildren(Slot& seq, double localTime, bool final);
  bool Fire(Slot& s, TweenCallback<void()>& action);
  void UndoInstant(Slot& s);
  static Tweens* FromId(uint32_t id);
  Slot* Root(Slot* s) const;

  Engine* engine_;
  uint32_t id_;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> running_;
  std::vector<uint32_t> added_;  // created during the update; join after it
  bool updating_ = false;
  bool settle_ = false;  // a tween ended, was killed or joined a sequence since the last update
};

}  // namespace engine
