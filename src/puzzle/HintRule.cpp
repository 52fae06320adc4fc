/*
 * Converts hint rules between JSON and HintRule values, and lists the characters a rule names. The
 * kShapes table drives parsing: FromJson looks up the type there and demands the fields its row
 * flags. A rule of type "all" holds further rules instead, so parsing, writing and character
 * listing each recurse into its parts. FromJson also relies on Characters to detect a name used
 * twice.
 */
#include "puzzle/HintRule.hpp"

#include <algorithm>

namespace {

// The fields each type needs, besides "type" itself.
struct TypeShape {
  const char* type;
  bool other, a, b, table, feature;
};

// There is no column for "who" because FromJson demands it for every type in this table. "all" has
// no row: FromJson handles it before the lookup and RuleTypes appends it by hand. A new kind of
// field needs a flag here plus matching code in FromJson and ToJson.
constexpr TypeShape kShapes[] = {
    {"table", false, false, false, true, false},
    {"notTable", false, false, false, true, false},
    {"feature", false, false, false, false, true},
    {"notFeature", false, false, false, false, true},
    {"nextTo", true, false, false, false, false},
    {"notNextTo", true, false, false, false, false},
    {"opposite", true, false, false, false, false},
    {"between", false, true, true, false, false},
    {"sameTable", true, false, false, false, false},
    {"notSameTable", true, false, false, false, false},
};

const TypeShape* ShapeOf(const std::string& type) {
  for (const auto& s : kShapes)
    if (type == s.type) return &s;
  return nullptr;
}

// Missing, non-string and empty values fail alike, leaving `out` untouched. Empty must be refused
// because ToJson and Characters read an empty field as absent.
bool ReadString(const nlohmann::json& j, const char* key, std::string& out, std::string& error) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
    error = std::string("rule field \"") + key + "\" must be a non-empty string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

const std::vector<std::string>& HintRule::RuleTypes() {
  static const std::vector<std::string> types = [] {
    std::vector<std::string> t;
    for (const auto& s : kShapes)
      t.push_back(s.type);
    t.push_back("all");
    return t;
  }();
  return types;
}

std::optional<HintRule> HintRule::FromJson(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) {
    error = "rule must be an object";
    return std::nullopt;
  }
  HintRule r;
  if (!ReadString(j, "type", r.type, error)) return std::nullopt;
  if (r.type == "all") {
    auto it = j.find("rules");
    if (it == j.end() || !it->is_array() || it->empty()) {
      error = "rule of type \"all\" needs a non-empty \"rules\" list";
      return std::nullopt;
    }
    // One bad part rejects the whole rule, with that part's error. The same-character check runs
    // inside each part's own call, so different parts may name the same character.
    for (const auto& part : *it) {
      auto p = FromJson(part, error);
      if (!p) return std::nullopt;
      r.rules.push_back(*p);
    }
    return r;
  }
  const TypeShape* shape = ShapeOf(r.type);
  if (!shape) {
    error = "unknown rule type \"" + r.type + "\"";
    return std::nullopt;
  }
  if (!ReadString(j, "who", r.who, error)) return std::nullopt;
  if (shape->other && !ReadString(j, "other", r.other, error)) return std::nullopt;
  if (shape->a && !ReadString(j, "a", r.a, error)) return std::nullopt;
  if (shape->b && !ReadString(j, "b", r.b, error)) return std::nullopt;
  if (shape->table && !ReadString(j, "table", r.table, error)) return std::nullopt;
  if (shape->feature && !ReadString(j, "feature", r.feature, error)) return std::nullopt;
  // A rule about one character twice ("Mia sits next to Mia") can never hold.
  auto chars = r.Characters();
  // Characters drops duplicates, so a shorter list than the fields required means a repeat:
  // "between" with who Mia and Tom as both a and b needs 3 names but yields 2.
  size_t named = 1 + (shape->other ? 1 : 0) + (shape->a ? 1 : 0) + (shape->b ? 1 : 0);
  if (chars.size() != named) {
    error = "rule names the same character twice";
    return std::nullopt;
  }
  return r;
}

nlohmann::ordered_json HintRule::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["type"] = type;
  if (type == "all") {
    j["rules"] = nlohmann::ordered_json::array();
    for (const auto& p : rules)
      j["rules"].push_back(p.ToJson());
    return j;
  }
  if (!who.empty()) j["who"] = who;
  if (!other.empty()) j["other"] = other;
  if (!a.empty()) j["a"] = a;
  if (!b.empty()) j["b"] = b;
  if (!table.empty()) j["table"] = table;
  if (!feature.empty()) j["feature"] = feature;
  return j;
}

// Names come in order of first mention: parts naming Mia and Tom, then Tom and Ann, give Mia, Tom,
// Ann.
std::vector<std::string> HintRule::Characters() const {
  std::vector<std::string> out;
  auto add = [&](const std::string& c) {
    if (!c.empty() && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  };
  if (type == "all") {
    for (const auto& p : rules)
      for (const auto& c : p.Characters())
        add(c);
    return out;
  }
  add(who);
  add(other);
  add(a);
  add(b);
  return out;
}
