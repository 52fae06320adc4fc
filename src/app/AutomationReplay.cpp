/*
 * Writes input commands to a record of JSON lines and feeds such a record back through
 * AutomationInput. Record and FinishRecording do nothing until StartRecording has opened the file.
 * For playback, Load checks the text and fills the entries in frame order, then ApplyDue moves a
 * cursor along them as frames pass, so an entry is applied once per load.
 */
#include "app/AutomationReplay.hpp"

#include "platform/FileText.hpp"

namespace {

// Keeps the value on one line, as the format needs, and replaces invalid UTF-8, on which dump
// would throw by default.
std::string Dump(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// A record closed here has no end line, so Load takes the frame of its last command as the end.
AutomationReplay::~AutomationReplay() {
  if (out_) std::fclose(out_);
}

bool AutomationReplay::StartRecording(const std::string& path, float dt, unsigned seed, bool touch,
                                      std::string& error) {
  out_ = std::fopen(path.c_str(), "w");
  if (!out_) {
    error = "cannot write the record file '" + path + "'";
    return false;
  }
  nlohmann::json head = {
      {"record", "placecards input"}, {"version", 1}, {"dt", dt}, {"seed", seed}, {"touch", touch}};
  std::fprintf(out_, "%s\n", Dump(head).c_str());
  std::fflush(out_);
  return true;
}

void AutomationReplay::Record(int64_t frame, const nlohmann::json& command) {
  if (!out_) return;
  nlohmann::json line = {{"frame", frame}, {"cmd", command}};
  std::fprintf(out_, "%s\n", Dump(line).c_str());
  std::fflush(out_);
}

void AutomationReplay::FinishRecording(int64_t frame) {
  if (!out_) return;
  nlohmann::json line = {{"frame", frame}, {"end", true}};
  std::fprintf(out_, "%s\n", Dump(line).c_str());
  std::fclose(out_);
  // Makes later Record calls and the destructor skip the closed file.
  out_ = nullptr;
}

bool AutomationReplay::Load(const std::string& path, std::string& error) {
  std::string all;
  if (!engine::ReadWholeFile(path, all)) {
    error = "cannot read the record file '" + path + "'";
    return false;
  }
  // Cleared only after the file has been read, so an unreadable path keeps the record loaded
  // before.
  entries_.clear();
  next_ = 0;
  endFrame_ = 0;
  std::string text;
  int lineNo = 0;
  bool sawHead = false, sawEnd = false;
  int64_t last = 0;
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    text.assign(all, at, end - at);
    at = end + 1;
    ++lineNo;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.find_first_not_of(" \t") == std::string::npos) continue;
    // With exceptions turned off, a syntax error gives a discarded value, which is not an object
    // and so fails the check below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    auto bad = [&](const std::string& why) {
      error = path + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (!j.is_object()) return bad("not a JSON object");
    if (!sawHead) {
      if (j.value("record", "") != "placecards input") return bad("not a placecards input record");
      if (j.contains("dt") && j["dt"].is_number()) dt_ = j["dt"].get<float>();
      if (j.contains("seed") && j["seed"].is_number_integer()) seed_ = j["seed"].get<long long>();
      if (j.contains("touch") && j["touch"].is_boolean()) touch_ = j["touch"].get<bool>();
      sawHead = true;
      continue;
    }
    if (sawEnd) return bad("lines after the end line");
    auto f = j.find("frame");
    if (f == j.end() || !f->is_number_integer() || f->get<int64_t>() < 0)
      return bad("needs a whole-number \"frame\"");
    int64_t frame = f->get<int64_t>();
    // Equal frames are allowed, since several commands can fall between the same two frames: 12,
    // 12, 15 passes, 12, 11 does not. ApplyDue needs this order because it stops at the first
    // entry not yet due. The end line is held to it too.
    if (frame < last) return bad("frames must not go backwards");
    last = frame;
    if (j.value("end", false)) {
      endFrame_ = frame;
      sawEnd = true;
      continue;
    }
    auto c = j.find("cmd");
    if (c == j.end() || !c->is_object()) return bad("needs a \"cmd\" object");
    entries_.push_back({frame, *c});
  }
  if (!sawHead) {
    error = path + ": empty record";
    return false;
  }
  if (!sawEnd) endFrame_ = last;
  return true;
}

void AutomationReplay::ApplyDue(int64_t nextFrame, AutomationInput& input) {
  // With entries at 12, 12 and 15, a call for frame 12 applies the first two and leaves the cursor
  // on the third.
  while (next_ < entries_.size() && entries_[next_].frame <= nextFrame) {
    nlohmann::json answer;
    std::string why = input.Apply(entries_[next_].command, answer);
    if (!why.empty())
      std::fprintf(stderr, "replay: frame %lld: %s\n",
                   static_cast<long long>(entries_[next_].frame), why.c_str());
    // Advances after a refused command as well, so one failure does not hold up the rest.
    ++next_;
  }
}
