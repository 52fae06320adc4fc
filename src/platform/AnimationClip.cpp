/*
 * Builds clips through chainable calls and works out their length and values on demand. Key keeps
 * each keyed track sorted by time, and both Duration and Sample depend on that order.
 */
#include "platform/AnimationClip.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationClip& AnimationClip::Key(const std::string& path, AnimProperty property, float time,
                                  Vec3 value, bool smooth) {
  // Sine tracks are skipped, so keys never land on a track that would ignore them.
  auto it = std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) {
    return !t.sine && t.path == path && t.property == property;
  });
  if (it == tracks.end()) {
    tracks.push_back(Track{});
    it = tracks.end() - 1;
    it->path = path;
    it->property = property;
  }
  // One smooth key makes the whole track smooth, and later keys cannot turn it off.
  if (smooth) it->smooth = true;
  // A key with an equal time goes after the existing one, so two keys at one time make a jump to
  // the later value.
  auto at = std::upper_bound(it->keys.begin(), it->keys.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  it->keys.insert(at, {time, value});
  return *this;
}

AnimationClip& AnimationClip::Sine(const std::string& path, AnimProperty property, Vec3 base,
                                   Vec3 amplitude, float frequency, float phase) {
  Track t;
  t.path = path;
  t.property = property;
  t.sine = true;
  t.base = base;
  t.amplitude = amplitude;
  t.frequency = frequency;
  t.phase = phase;
  tracks.push_back(std::move(t));
  return *this;
}

AnimationClip& AnimationClip::Event(float time, const std::string& function) {
  events.push_back({time, function});
  return *this;
}

float AnimationClip::Duration() const {
  if (length > 0) return length;
  float end = 0;
  for (const Track& t : tracks)
    if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
  for (const ClipEvent& e : events)
    end = std::max(end, e.time);
  // The floor keeps the result above zero, since callers divide by it.
  return std::max(end, 1.0f / 60.0f);
}

Vec3 AnimationClip::Sample(const Track& track, float time) {
  if (track.sine) {
    float s = std::sin(2 * kPi * track.frequency * time + track.phase);
    return track.base + track.amplitude * s;
  }
  const std::vector<Keyframe>& k = track.keys;
  if (k.empty()) return track.base;
  if (time <= k.front().time) return k.front().value;
  if (time >= k.back().time) return k.back().value;
  // The two returns above guarantee a key on both sides of time.
  auto next = std::upper_bound(k.begin(), k.end(), time,
                               [](float t, const Keyframe& key) { return t < key.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  float u = span > 0 ? (time - prev->time) / span : 1.0f;
  // Eases both ends: a quarter of the way, 0.25, becomes about 0.156.
  if (track.smooth) u = u * u * (3 - 2 * u);
  return Lerp(prev->value, next->value, u);
}

}  // namespace engine
