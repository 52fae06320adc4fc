// The game's log: information and error lines, to standard error and to whoever listens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;

enum class LogLevel { kInfo, kError };

/// One line as it was logged: its exact text (nothing is added), level and frame number.
struct LogLine {
  LogLevel level;
  std::string text;
  int64_t frame;
};

/// The engine's log. Lines go to every sink in order; standard error is a sink that is on by
/// default (`SetEcho`). `lines()` keeps everything logged since the last `Clear`, for tests.
class Log {
 public:
  /// The engine's log, created on first use.
  static Log& Of(Engine& e);

  void Info(const std::string& text) { Write(LogLevel::kInfo, text); }
  void Error(const std::string& text) { Write(LogLevel::kError, text); }
  void Write(LogLevel level, const std::string& text);

  /// Echo lines to standard error (default on). Automation keeps standard output clean.
  void SetEcho(bool on) { echo_ = on; }
  /// Adds a sink called for every later line. Returns its id for `RemoveSink`.
  int AddSink(std::function<void(const LogLine&)> sink);
  void RemoveSink(int id);

  /// The lines kept: everything since the last `Clear`, up to the latest `kKeptLines` or so
  /// (older ones are let go in blocks, so a long session's log does not grow for ever).
  const std::vector<LogLine>& lines() const { return lines_; }
  void Clear() {
    lines_.clear();
    dropped_ = 0;
  }
  /// Lines let go since the last `Clear`.
  int64_t dropped() const { return dropped_; }
  static constexpr size_t kKeptLines = 20000;
  /// True when some line has exactly this text (any level).
  bool Contains(const std::string& text) const;
  /// How many lines have exactly this text.
  int Count(const std::string& text) const;

 private:
  explicit Log(Engine& e) : engine_(&e) {}
  Engine* engine_;
  bool echo_ = true;
  std::vector<LogLine> lines_;
  int64_t dropped_ = 0;
  std::vector<std::pair<int, std::function<void(const LogLine&)>>> sinks_;
  int nextSink_ = 1;
};

}  // namespace engine
