/*
 * Checks JSON input commands and turns them into engine input state or a scene load. Apply picks
 * the branch by the command's name and returns an empty string on success or the reason for a
 * refusal. On a touch device, pointer and touches commands edit the same map of fingers, and
 * PushTouches hands the whole map to the engine after each change.
 */
#include "app/AutomationInput.hpp"

#include <cmath>
#include <vector>

#include "platform/Input.hpp"

namespace {

using nlohmann::json;

// Reads a finite number field; false when missing or not a number.
bool Number(const json& c, const char* key, float& out) {
  auto it = c.find(key);
  if (it == c.end() || !it->is_number()) return false;
  double v = it->get<double>();
  // The bound keeps the narrowing to float in range: 1e9 still passes, 1e10 is refused.
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return false;
  out = static_cast<float>(v);
  return true;
}

bool Text(const json& c, const char* key, std::string& out) {
  auto it = c.find(key);
  if (it == c.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

bool AutomationInput::IsInputCommand(const std::string& cmd) {
  return cmd == "pointer" || cmd == "touches" || cmd == "key" || cmd == "scroll" || cmd == "load";
}

std::string AutomationInput::Apply(const json& c, json& answer) {
  std::string cmd;
  // A missing or non-text name leaves cmd empty, which matches no branch and ends at the last
  // return.
  Text(c, "cmd", cmd);
  engine::Input& in = engine::Input::Of(*engine_);
  if (cmd == "pointer") return Pointer(c);
  if (cmd == "touches") return Touches(c);
  if (cmd == "key") {
    std::string phase, key;
    if (!Text(c, "phase", phase) || (phase != "down" && phase != "up"))
      return "key needs \"phase\": \"down\" or \"up\"";
    if (!Text(c, "key", key) || key.empty()) return "key needs a \"key\" name, such as \"C\"";
    in.SetKey(key, phase == "down");
    return "";
  }
  if (cmd == "scroll") {
    float d = 0;
    if (!Number(c, "delta", d)) return "scroll needs a number \"delta\"";
    in.AddScroll({0, d});
    return "";
  }
  if (cmd == "load") {
    auto it = c.find("index");
    if (it == c.end() || !it->is_number_integer()) return "load needs a whole-number \"index\"";
    long long v = it->get<long long>();
    // The range is checked before the cast to int, so a huge index cannot wrap round to that of a
    // real scene.
    if (v < 0 || v > 1000000 || !engine_->HasScene(static_cast<int>(v)))
      return "no scene has build index " + std::to_string(v);
    engine_->LoadSceneNow(static_cast<int>(v));
    answer["index"] = engine_->activeSceneIndex();
    answer["name"] = engine_->activeSceneName();
    return "";
  }
  return "not an input command: " + cmd;
}

std::string AutomationInput::Pointer(const json& c) {
  std::string phase;
  float x = 0, y = 0;
  if (!Text(c, "phase", phase) || (phase != "down" && phase != "move" && phase != "up"))
    return "pointer needs \"phase\": \"down\", \"move\" or \"up\"";
  if (!Number(c, "x", x) || !Number(c, "y", y)) return "pointer needs numbers \"x\" and \"y\"";
  engine::Input& in = engine::Input::Of(*engine_);
  if (in.touchSupported()) {
    // The primary pointer is finger 0; other fingers set by "touches" stay as they are.
    if (phase == "down" || (phase == "move" && fingers_.count(0))) {
      // A move gets here only while finger 0 is down; otherwise it is accepted and changes
      // nothing.
      fingers_[0] = {x, y};
      PushTouches();
    } else if (phase == "up" && fingers_.count(0)) {
      fingers_[0] = {x, y};
      PushTouches();  // the finger lifts where the command says
      // The second push, now without finger 0, is what ends the touch. For an up at 320,400 the
      // engine first gets the finger at 320,400, then a list that lacks it.
      fingers_.erase(0);
      PushTouches();
    }
    return "";
  }
  // The position is set before the button, so a press or release counts at the command's own
  // point.
  in.SetMousePosition({x, y});
  if (phase == "down") in.SetMouseButton(0, true);
  if (phase == "up") in.SetMouseButton(0, false);
  return "";
}

std::string AutomationInput::Touches(const json& c) {
  auto it = c.find("points");
  if (it == c.end() || !it->is_array())
    return "touches needs \"points\": [{\"id\", \"x\", \"y\"}, ...]";
  // Built aside and stored only once every point has passed, so a bad third point leaves the
  // fingers as they were. Fingers missing from the new list are lifted; an empty list lifts them
  // all.
  std::map<int, engine::Vec2> next;
  for (const json& p : *it) {
    if (!p.is_object()) return "each touch is an object {\"id\", \"x\", \"y\"}";
    auto id = p.find("id");
    float x = 0, y = 0;
    if (id == p.end() || !id->is_number_integer() || !Number(p, "x", x) || !Number(p, "y", y))
      return "each touch needs a whole-number \"id\" and numbers \"x\" and \"y\"";
    long long v = id->get<long long>();
    if (v < 0 || v > 1000000) return "touch ids are whole numbers from 0 to 1000000";
    if (next.count(static_cast<int>(v))) return "two touches share id " + std::to_string(v);
    next[static_cast<int>(v)] = {x, y};
  }
  fingers_ = next;
  PushTouches();
  return "";
}

void AutomationInput::PushTouches() {
  std::vector<engine::RawTouch> list;
  for (const auto& [id, pos] : fingers_)
    list.push_back({id, pos});
  engine::Input::Of(*engine_).SetTouches(list);
}
