// Frame time of the running engine.
#pragma once

#include <cstdint>

namespace engine {

/// Headless runs and tests advance by a fixed step; a window passes the measured frame time,
/// clamped to `maxDeltaTime`.
struct Time {
  /// Seconds since the previous frame (the current frame's step).
  float deltaTime = 0;
  /// Seconds of frame time since start, at the current frame.
  double time = 0;
  /// Frames run so far; the current frame's number during a frame (the first frame is 1).
  int64_t frameCount = 0;
  /// Frames per second the window loop aims for; -1 means the display's rate.
  int targetFrameRate = -1;
  /// Upper bound of a measured frame time, in seconds.
  float maxDeltaTime = 0.1f;
  /// The step of headless runs and tests, in seconds.
  float fixedStep = 1.0f / 60.0f;
};

}  // namespace engine
