// Turns the automation's input commands (pointer, touches, key, scroll, load) into device state.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Engine.hpp"

/// Shared by the live driver and by replays, so that a recorded command does exactly what it did
/// live. Commands set the raw device state, which the engine latches at the start of the next
/// frame ("from the next frame on"); "load" loads a scene at once, between two frames.
class AutomationInput {
 public:
  explicit AutomationInput(engine::Engine& e) : engine_(&e) {}

  /// Whether `cmd` names one of the input commands this class applies (and a recording keeps).
  static bool IsInputCommand(const std::string& cmd);
  /// Checks and applies one input command. Returns an empty string when applied, otherwise why
  /// not (nothing changes then). `answer` receives the command's answer fields.
  std::string Apply(const nlohmann::json& command, nlohmann::json& answer);

 private:
  std::string Pointer(const nlohmann::json& c);
  std::string Touches(const nlohmann::json& c);
  void PushTouches();

  engine::Engine* engine_;
  std::map<int, engine::Vec2> fingers_;  // by id: what the device has down now
};
