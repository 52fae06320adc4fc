// A handle to one running tween (or sequence) of the engine's tween service.
#pragma once

#include <cstdint>

#include "platform/Ease.hpp"
#include "platform/Ref.hpp"
#include "platform/TweenCallback.hpp"

namespace engine {

class Transform;
class Tweens;

/// How a looping tween starts its next play. A loop count is the total number of plays.
enum class LoopType : uint8_t {
  Restart,      // every play runs from the start value to the end value again
  Yoyo,         // plays alternate forwards and backwards; each direction counts as one play
  Incremental,  // every play starts where the previous one ended and moves by the same change
};

/// How a path tween reads its points.
enum class PathType {
  Linear,      // straight segments
  CatmullRom,  // a smooth curve through every point
};

/// Which way a path tween turns its object when it looks along the path.
enum class PathMode {
  Full3D,      // the forward axis (+Z) points along the path, up stays world up
  SideView2D,  // the path lies in the x-y plane: the object turns about z only, right axis (+X)
               // along the path
};

/// How a local rotation tween gets from its start to its end angles.
enum class RotateMode {
  Shortest,  // the shortest turn between the two orientations (quaternion interpolation)
  Euler,     // each Euler angle runs from its start value to the given one, even past 360 degrees
};

/// A small value (service id, slot index, generation) naming one tween. It tests false once the
/// tween has ended (completed, killed, or its target destroyed) and stays false for good; a
/// default-constructed handle is null. Copy it freely and keep it across frames (fields such as
/// `_tween`). Every call on an ended or null handle is ignored and returns the handle unchanged.
///
/// The setters return the handle so they chain. Call them in the statement that creates the
/// tween, or at the latest before it starts (before its first tween phase): a change made after
/// the tween has started applies from the next value it computes.
class Tween {
 public:
  Tween() = default;

  /// True while the tween is waiting, playing or looping.
  explicit operator bool() const { return IsActive(); }
  bool IsActive() const;
  /// Ends the tween where it stands: no value is applied and no action of it runs afterwards.
  /// Killing a child of a sequence ends the whole sequence.
  void Kill() const;

  /// The ease of the tween's value (default OutQuad). Ignored by sequences, which run linearly.
  Tween SetEase(Ease ease) const;
  /// Same, with explicit shape parameters (overshoot, amplitude, period; see `EaseParams`).
  Tween SetEase(Ease ease, float amplitude, float period) const;
  /// Seconds to wait before the tween starts; it reads its start value when the wait is over.
  Tween SetDelay(float seconds) const;
  /// Total number of plays (1 by default; -1 forever; 0 is taken as 1) and how they follow each
  /// other. Inside a sequence, forever counts as one play. Sequences loop by restarting only.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  /// Reads the end value as an offset from the start value (resolved when the tween starts).
  Tween SetRelative(bool relative = true) const;
  /// Ties the tween to `owner`: it ends silently when the owner's object is destroyed and
  /// `Tweens::Kill(owner)` stops it. Transform tweens stay tied to their transform as well.
  Tween SetTarget(const Tracked* owner) const;
  Tween SetTarget(const Transform* owner) const;
  /// Ties the tween to any `key` for `Tweens::Kill(key)`, living as long as `life` does (a null
  /// life: a float tween or sequence then ends at the next scene load).
  Tween SetTarget(const void* key, LifeToken life) const;
  /// Path tweens: turn the object along the path, looking `lookAhead` (fraction of the whole
  /// path, e.g. 0.05) ahead of its position.
  Tween SetLookAt(float lookAhead) const;

  /// Runs when the delay has elapsed, at the first tween phase that plays the tween.
  Tween OnStart(TweenCallback<void()> action) const;
  /// Runs after every value the tween applies.
  Tween OnUpdate(TweenCallback<void()> action) const;
  /// Runs once, after the final value has been applied. Never for a killed tween.
  Tween OnComplete(TweenCallback<void()> action) const;

  // ---- sequences (only on a handle from `Tweens::Sequence`) ----
  /// Puts `t` at the end of the sequence; `t`'s own delay is a gap before it. `t` must be fresh
  /// (not started, not in a sequence); the sequence owns it from now on.
  Tween Append(Tween t) const;
  /// Puts `t` at the end of the sequence after a gap of `delay` seconds.
  Tween Append(Tween t, float delay) const;
  /// Adds a gap of `seconds` at the end of the sequence.
  Tween AppendInterval(float seconds) const;
  /// Puts `t` at `atSeconds` from the sequence's start; it may overlap other children.
  Tween Insert(float atSeconds, Tween t) const;
  /// Puts `t` at the start time of the sequence's last added child, so both play together.
  Tween Join(Tween t) const;

  /// Seconds of one play (a sequence: its whole length), without delay; 0 for a null handle.
  float Duration() const;
  /// Seconds played so far (after the delay, all plays together).
  float Elapsed() const;
  /// True once the delay has elapsed and the tween has read its start value.
  bool IsPlaying() const;

  bool operator==(const Tween& o) const = default;

 private:
  friend class Tweens;
  Tween(uint32_t service, uint32_t index, uint32_t generation)
      : service_(service), index_(index), generation_(generation) {}
  Tweens* Service() const;

  uint32_t service_ = 0;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
