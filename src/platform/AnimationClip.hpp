// A procedural clip: named child transforms moved, turned or scaled over time, and timed events.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.hpp"

namespace engine {

/// Which local value of a transform a track drives.
enum class AnimProperty {
  kPosition,  // local position, local units
  kRotation,  // local Euler angles, degrees (Z, then X, then Y)
  kScale,     // local scale
};

/// Plain data, authored in code and shared by every animator that plays it.
///
///   AnimationClip fall;
///   fall.length = 0.6f;
///   fall.Key("Body", AnimProperty::kRotation, 0.0f, {0, 0, 0})
///       .Key("Body", AnimProperty::kRotation, 0.6f, {90, 0, 0})
///       .Event(0.6f, "Landed");
///   AnimationClip idle;
///   idle.loop = true;
///   idle.length = 1.2f;
///   idle.Sine("Body", AnimProperty::kPosition, {0, 0, 0}, {0, 0.05f, 0}, 1.0f / 1.2f);
class AnimationClip {
 public:
  struct Keyframe {
    float time = 0;  // seconds from the clip's start
    Vec3 value;
  };
  /// One driven value. `path` names the transform: "" is the animator's own object, "Body" the
  /// first descendant of that name (depth first), "Rig/Body" a path of child names. A track
  /// whose transform is missing does nothing.
  struct Track {
    std::string path;
    AnimProperty property = AnimProperty::kPosition;
    /// Keyframes in time order; between keys the value moves linearly, or eased in and out when
    /// `smooth`; before the first and after the last key it holds.
    std::vector<Keyframe> keys;
    bool smooth = false;
    /// Instead of keys: value = base + amplitude * sin(2 pi (frequency * t) + phase).
    bool sine = false;
    Vec3 base;
    Vec3 amplitude;
    float frequency = 1;  // cycles per second
    float phase = 0;      // radians
  };
  /// Calls the animator's callback named `function` when the play head passes `time` (seconds):
  /// once per play of a clip that does not loop, once per loop of one that does.
  struct ClipEvent {
    float time = 0;
    std::string function;
  };

  /// Seconds of one play; 0 or less takes the last key or event time (at least 1/60 s).
  float length = 0;
  /// Starts over at the end instead of holding the last pose.
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<ClipEvent> events;

  /// Adds a keyframe to the track of (`path`, `property`), creating the track. Keys may come in
  /// any order. Returns the clip for chaining.
  AnimationClip& Key(const std::string& path, AnimProperty property, float time, Vec3 value,
                     bool smooth = false);
  /// Adds a sine track (see `Track`).
  AnimationClip& Sine(const std::string& path, AnimProperty property, Vec3 base, Vec3 amplitude,
                      float frequency, float phase = 0);
  /// Adds an event at `time` seconds.
  AnimationClip& Event(float time, const std::string& function);

  /// The play length in seconds (see `length`).
  float Duration() const;
  /// The track's value at `time` seconds.
  static Vec3 Sample(const Track& track, float time);
};

}  // namespace engine
