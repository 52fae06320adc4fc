// Records the automation's input commands with the frame each took effect at, and plays such a
// record back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutomationInput.hpp"
#include "platform/Engine.hpp"

/// The record is a text file of JSON lines:
///   {"record": "placecards input", "version": 1, "dt": 0.016667, "seed": 1, "touch": false}
///   {"frame": 12, "cmd": {"cmd": "pointer", "phase": "down", "x": 300, "y": 400}}
///   ...
///   {"frame": 240, "end": true}
/// A command with frame F was given after frame F - 1 and before frame F, so it is applied at that
/// same point on playback. The end line holds the frame count the session finished with.
class AutomationReplay {
 public:
  // ---- recording ----

  /// Starts a record at `path` (overwritten). False, with `error` set, when it cannot be written.
  bool StartRecording(const std::string& path, float dt, unsigned seed, bool touch,
                      std::string& error);
  /// Writes one input command taking effect at `frame`. Flushed at once, so a record survives a
  /// killed run.
  void Record(int64_t frame, const nlohmann::json& command);
  /// Writes the end line and closes the record; later calls do nothing.
  void FinishRecording(int64_t frame);
  ~AutomationReplay();

  // ---- playback ----

  /// Reads a record. False, with `error` naming the line, when the file is missing or broken.
  bool Load(const std::string& path, std::string& error);
  /// Applies, through `input`, every recorded command due before frame `nextFrame`, in order.
  /// Problems (a command that no longer applies) are reported on standard error.
  void ApplyDue(int64_t nextFrame, AutomationInput& input);
  /// The frame count the recorded session ended with (the last command's frame when the record
  /// has no end line).
  int64_t endFrame() const { return endFrame_; }
  /// What the record says it was made with; -1 / false when not stated.
  float recordedDt() const { return dt_; }
  long long recordedSeed() const { return seed_; }
  bool recordedTouch() const { return touch_; }

 private:
  struct Entry {
    int64_t frame;
    nlohmann::json command;
  };
  std::FILE* out_ = nullptr;
  std::vector<Entry> entries_;
  size_t next_ = 0;
  int64_t endFrame_ = 0;
  float dt_ = -1;
  long long seed_ = -1;
  bool touch_ = false;
};
