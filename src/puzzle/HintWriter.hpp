// Words for hint rules: turns { "type": "nextTo", "who": "leo", "other": "ada" } into
// "Leo and Ada are best friends: seat them side by side". Used by the level generator; an
// author edits the texts afterwards as they like.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Random.hpp"
#include "puzzle/HintRule.hpp"

/// How the writer may speak of a seat group (a table, bench, counter or sofa).
struct GroupWords {
  std::string label;  // "the red table"
  std::string where;  // "at the red table", "on the green bench"
  std::string noun;   // "table"
};

/// Writes varied, kind hint texts. Keeps track of the phrasings it used, so one level does not
/// say everything the same way. One writer per level.
class HintWriter {
 public:
  /// `names`: character id -> card name. `groups`: scenery id -> words for it.
  HintWriter(std::map<std::string, std::string> names, std::map<std::string, GroupWords> groups,
             engine::Random& random);

  /// A text for `rule`. `whoGroup` is the group the rule's first character sits in (used when
  /// the rule is about sharing a group).
  std::string Write(const HintRule& rule, const std::string& whoGroup);

  /// The phrase for a seat feature ("by the window"), or a plain one for a feature it does not
  /// know.
  static std::string FeaturePhrase(const std::string& feature);
  /// The feature as a thing ("the window").
  static std::string FeatureNoun(const std::string& feature);

 private:
  std::string Pick(const std::string& type, const std::vector<std::string>& forms);
  std::string Name(const std::string& id) const;

  std::map<std::string, std::string> names_;
  std::map<std::string, GroupWords> groups_;
  engine::Random& random_;
  std::map<std::string, std::vector<int>> used_;
};
