// What a hint means, in a form the level tool can reason about: "Mia sits by the window" becomes
// { "type": "feature", "who": "mia", "feature": "window" }. The game never reads these.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

/// One machine-readable hint rule. Character fields hold character ids, `table` a scenery id,
/// `feature` a seat attribute name. Which fields a type uses is listed in `RuleTypes()`.
struct HintRule {
  std::string type;
  std::string who, other, a, b;
  std::string table;
  std::string feature;
  std::vector<HintRule> rules;  // the parts of an "all" rule

  /// Reads a rule. Returns nothing and sets `error` (naming the field) when it is malformed.
  static std::optional<HintRule> FromJson(const nlohmann::json& j, std::string& error);
  /// The rule as it is written in a level file ("type" first).
  nlohmann::ordered_json ToJson() const;

  /// Every character the rule mentions, each once, in the order they appear.
  std::vector<std::string> Characters() const;

  /// The rule types the tool knows, for usage texts and the documentation.
  static const std::vector<std::string>& RuleTypes();

  bool operator==(const HintRule& o) const = default;
};
