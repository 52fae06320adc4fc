// The automation driver: JSON commands on standard input, one JSON answer per line on standard
// output, time advancing only when asked (see docs/automation.md).
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutomationInput.hpp"
#include "app/AutomationReplay.hpp"
#include "app/CommandLine.hpp"
#include "platform/Engine.hpp"

/// One automation session on an engine the caller owns and has registered the game with. It runs
/// frames only inside "step" and "wait", at the fixed step `dt`. With a replay loaded, the
/// recorded input is applied at its frames as those frames run.
class Automation {
 public:
  /// Most unread log lines kept for the next `logs` answer; later ones are counted, not kept.
  static constexpr size_t kMaxPendingLogs = 10000;

  Automation(engine::Engine& e, float dt);
  ~Automation();

  /// Answers one input line (a JSON object). Never throws: malformed lines, unknown commands and
  /// bad arguments answer {"ok": false, "error": …}; everything else {"ok": true, …}.
  nlohmann::json Handle(const std::string& line);
  /// As `Handle`, with only the commands that read (scene, screen, find, values, logs, haptics):
  /// the others are unknown to it. What the page answers with, so that the browser build links
  /// none of the commands that drive input, time, the date or files.
  nlohmann::json HandleRead(const std::string& line);
  /// A "quit" was answered.
  bool quitRequested() const { return quit_; }

  /// Records every input command from now on (see `AutomationReplay`).
  bool StartRecording(const std::string& path, unsigned seed, bool touch, std::string& error);
  /// Plays a record's input back as frames run.
  bool LoadReplay(const std::string& path, std::string& error);
  /// The loaded replay, or null.
  const AutomationReplay* replay() const { return replay_.get(); }
  /// Runs the loaded replay to its end frame.
  void RunReplayToEnd();
  /// Closes the record, if any, with the current frame.
  void Finish();

  /// Runs one frame (applying due replay input first).
  void RunFrame();

 private:
  /// Parses `line` and hands the command and its name ("cmd") to `run`.
  nlohmann::json Answer(const std::string& line,
                        nlohmann::json (Automation::*run)(const nlohmann::json&,
                                                          const std::string&));
  /// Every command; what it does not know it passes to `Read`.
  nlohmann::json Run(const nlohmann::json& command, const std::string& cmd);
  /// The reading commands.
  nlohmann::json Read(const nlohmann::json& command, const std::string& cmd);
  nlohmann::json Find(const std::string& type) const;
  nlohmann::json ScreenOf(const engine::SceneObject* obj) const;

  engine::Engine* engine_;
  float dt_;
  AutomationInput input_;
  AutomationReplay record_;
  std::unique_ptr<AutomationReplay> replay_;
  bool recording_ = false;
  bool quit_ = false;
  int logSink_ = 0;
  nlohmann::json pendingLogs_ = nlohmann::json::array();
  /// Lines logged since the last `logs` answer that did not fit in `kMaxPendingLogs`.
  int64_t droppedLogs_ = 0;
};

/// `placecards --headless --automation …` (and `--headless --replay FILE` without
/// `--automation`, which plays a record to its end). Returns the process exit code: 0 at "quit"
/// or the end of input, 1 when the game cannot start or a record cannot be opened.
int RunAutomation(const CommandLine& options);
