// The clock of every headless test: a fixed step of 1/60 s, and one rule for turning seconds of
// game time into frames.
#pragma once

#include <functional>

#include "platform/Engine.hpp"

namespace testkit {

/// The frame step of the headless tests: 60 frames a second.
inline constexpr float kStep = 1.0f / 60.0f;

/// The frames that `seconds` of game time take at `kStep`, to the nearest whole frame (0.85 s is
/// 51 frames; 0.5 s is 30).
inline int FramesFor(float seconds) {
  return static_cast<int>(seconds / kStep + 0.5f);
}

/// Runs `frames` frames of `kStep` on `e`, calling `after` (when set) after each one.
inline void RunFrames(engine::Engine& e, int frames, const std::function<void()>& after = nullptr) {
  for (int i = 0; i < frames; ++i) {
    e.Frame(kStep);
    if (after) after();
  }
}

/// Runs the frames of `seconds` of game time (see `FramesFor`).
inline void RunFor(engine::Engine& e, float seconds, const std::function<void()>& after = nullptr) {
  RunFrames(e, FramesFor(seconds), after);
}

/// Runs frames until `done` holds, for at most `seconds`; returns whether it held. `done` is
/// asked before every frame and once more at the end.
inline bool RunUntil(engine::Engine& e, const std::function<bool()>& done, float seconds,
                     const std::function<void()>& after = nullptr) {
  for (int i = 0, n = FramesFor(seconds); i < n; ++i) {
    if (done()) return true;
    RunFrames(e, 1, after);
  }
  return done();
}

}  // namespace testkit
