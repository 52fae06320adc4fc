#include "platform/Log.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/Engine.hpp"

namespace engine {

Log& Log::Of(Engine& e) {
  if (Log* l = e.TryGet<Log>()) return *l;
  return e.Provide(std::unique_ptr<Log>(new Log(e)));
}

void Log::Write(LogLevel level, const std::string& text) {
  if (echo_) {
    // One write of the line as text (up to a stray NUL), without the formatted-print machinery:
    // in the browser that is a large function compiled on its first call, for one line.
    std::string line(text.c_str());
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  if (lines_.size() >= 2 * kKeptLines) {
    const size_t drop = lines_.size() - kKeptLines;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += static_cast<int64_t>(drop);
  }
  // Built in place: the text is copied once.
  lines_.push_back(LogLine{level, text, engine_->time().frameCount});
  if (sinks_.empty()) return;
  // A copy for the sinks: one of them may log again, and the kept lines move.
  const LogLine line = lines_.back();
  for (size_t i = 0; i < sinks_.size(); ++i)
    sinks_[i].second(line);
}

int Log::AddSink(std::function<void(const LogLine&)> sink) {
  sinks_.emplace_back(nextSink_, std::move(sink));
  return nextSink_++;
}

void Log::RemoveSink(int id) {
  sinks_.erase(
      std::remove_if(sinks_.begin(), sinks_.end(), [id](const auto& s) { return s.first == id; }),
      sinks_.end());
}

bool Log::Contains(const std::string& text) const {
  return Count(text) > 0;
}

int Log::Count(const std::string& text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace engine
