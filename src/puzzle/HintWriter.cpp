/*
 * Turns a hint rule into an English sentence by choosing a template for its type and filling the
 * braces with names, group words and feature words. Control runs from Write to Pick, which chooses
 * the template, then through a row of ReplaceAll calls to Capitalised. An "all" rule sends each
 * part back through Write and joins the results. The state that changes between calls is used_,
 * the template indexes spent per rule type, so the texts depend on the order of calls as well as
 * on the random source.
 */
#include "puzzle/HintWriter.hpp"

#include <algorithm>

namespace {

// The phrase completes words such as "wants the seat", while the noun follows "away from", so a
// feature needs both forms.
struct FeatureWords {
  const char* feature;
  const char* phrase;
  const char* noun;
};

constexpr FeatureWords kFeatures[] = {
    {"window", "by the window", "the window"},
    {"lamp", "under the lamp", "the lamp"},
    {"plant", "beside the big plant", "the big plant"},
    {"tree", "in the shade of the tree", "the tree"},
    {"flowers", "by the flowerbed", "the flowerbed"},
    {"fountain", "near the fountain", "the fountain"},
    {"umbrella", "under the umbrella", "the umbrella"},
    {"end", "at the end of a row", "the end seats"},
    {"shelf", "by the bookshelf", "the bookshelf"},
    {"board", "nearest the board", "the board"},
    {"cake", "right next to the cake", "the cake"},
    {"stage", "closest to the stage", "the stage"},
    {"arch", "under the flower arch", "the flower arch"},
    {"rug", "on the rug", "the rug"},
};

void ReplaceAll(std::string& s, const std::string& key, const std::string& value) {
  // The search resumes after the inserted value, so a value that contains the key is not expanded
  // again and the loop ends.
  for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
    s.replace(at, key.size(), value);
}

std::string Capitalised(std::string s) {
  // A text can open with a bare id when no card name is known: "mia sits" becomes "Mia sits". A
  // first byte outside a to z stays as it is.
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

}  // namespace

// The random source is held by reference and must outlive the writer; the two maps are moved in
// and belong to it.
HintWriter::HintWriter(std::map<std::string, std::string> names,
                       std::map<std::string, GroupWords> groups, engine::Random& random)
    : names_(std::move(names)), groups_(std::move(groups)), random_(random) {}

std::string HintWriter::FeaturePhrase(const std::string& feature) {
  for (const auto& f : kFeatures)
    if (feature == f.feature) return f.phrase;
  return "by the " + feature;
}

std::string HintWriter::FeatureNoun(const std::string& feature) {
  for (const auto& f : kFeatures)
    if (feature == f.feature) return f.noun;
  return "the " + feature;
}

std::string HintWriter::Name(const std::string& id) const {
  auto it = names_.find(id);
  return it == names_.end() ? id : it->second;
}

// Picks a phrasing not yet used for this type in the level while there is one.
std::string HintWriter::Pick(const std::string& type, const std::vector<std::string>& forms) {
  auto& used = used_[type];
  std::vector<int> fresh;
  for (int i = 0; i < static_cast<int>(forms.size()); ++i)
    if (std::find(used.begin(), used.end(), i) == used.end()) fresh.push_back(i);
  // Every form has been used, so a new round opens. With three forms and used at {2, 0, 1}, the
  // fourth call empties the list and may draw any index from 0 to 2.
  if (fresh.empty()) {
    used.clear();
    for (int i = 0; i < static_cast<int>(forms.size()); ++i)
      fresh.push_back(i);
  }
  // The draw is a position in fresh, not a form: with fresh {1, 3}, position 1 means form 3. The
  // upper bound has to be exclusive for the index to stay in range.
  int pick = fresh[random_.Range(0, static_cast<int>(fresh.size()))];
  used.push_back(pick);
  return forms[pick];
}

std::string HintWriter::Write(const HintRule& r, const std::string& whoGroup) {
  std::string text;
  if (r.type == "feature") {
    text = Pick(r.type,
                {"{A} wants the seat {F}", "{A} would love to sit {F}", "Save the seat {F} for {A}",
                 "{A} always sits {F}", "{A} asked for a spot {F}"});
  } else if (r.type == "notFeature") {
    text = Pick(r.type, {"{A} would rather not sit {F}", "Please don't seat {A} {F}",
                         "{A} is happier away from {Fn}"});
  } else if (r.type == "table") {
    text = Pick(r.type, {"{A} has a place {T@}", "{A}'s name card is {T@}", "{A} sits {T@}",
                         "Find {A} a seat {T@}"});
  } else if (r.type == "notTable") {
    text = Pick(r.type,
                {"{A} doesn't sit {T@}", "Keep {A} away from {T}", "{A} would rather skip {T}"});
  } else if (r.type == "nextTo") {
    text =
        Pick(r.type, {"{A} and {B} are best friends: seat them side by side",
                      "{A} wants to sit next to {B}", "Put {A} right beside {B}",
                      "{A} saves the seat next to {B}", "{A} and {B} love to chat side by side"});
  } else if (r.type == "notNextTo") {
    text = Pick(r.type,
                {"{A} and {B} giggle too much: not side by side",
                 "{A} shouldn't sit right next to {B}", "{A} needs some room: not beside {B}"});
  } else if (r.type == "opposite") {
    text = Pick(r.type, {"{A} sits across from {B}", "{A} wants to face {B} across the table",
                         "{A} and {B} play cards: seat them face to face"});
  } else if (r.type == "between") {
    text = Pick(r.type,
                {"{A} sits between {B} and {C}", "{A} wants {B} on one side and {C} on the other",
                 "Seat {A} in the middle of {B} and {C}"});
  } else if (r.type == "sameTable") {
    text = Pick(r.type, {"{A} and {B} share a {N}", "{A} sits {P} the same {N} as {B}",
                         "{A} wants to share a {N} with {B}"});
  } else if (r.type == "notSameTable") {
    text = Pick(r.type, {"{A} and {B} had a squabble: seat them apart",
                         "{A} and {B} chat too loudly: split them up",
                         "{A} wants a break from {B} today: not together"});
  } else if (r.type == "all") {
    std::string joined;
    // Each part comes back with its braces already filled, so the joined text skips the
    // replacements below. An empty list gives an empty text.
    for (size_t i = 0; i < r.rules.size(); ++i) {
      std::string part = Write(r.rules[i], whoGroup);
      joined += i == 0 ? part : ", and " + part;
    }
    return joined;
  } else {
    text = "{A} knows where to sit";
  }
  auto group = groups_.find(r.table);
  auto own = groups_.find(whoGroup);
  ReplaceAll(text, "{A}", Name(r.who));
  // A "between" rule keeps its two neighbours in a and b; the other types with a {B} keep the
  // second character in other.
  ReplaceAll(text, "{B}", Name(r.type == "between" ? r.a : r.other));
  ReplaceAll(text, "{C}", Name(r.b));
  ReplaceAll(text, "{T@}", group == groups_.end() ? "at " + r.table : group->second.where);
  ReplaceAll(text, "{T}", group == groups_.end() ? r.table : group->second.label);
  ReplaceAll(text, "{N}", own == groups_.end() ? "table" : own->second.noun);
  // The first two letters of where serve as the preposition: "on the green bench" gives "on", as
  // in "sits on the same bench as". The words for a group must therefore start with a two-letter
  // preposition.
  ReplaceAll(text, "{P}", own == groups_.end() ? "at" : own->second.where.substr(0, 2));
  ReplaceAll(text, "{Fn}", FeatureNoun(r.feature));
  ReplaceAll(text, "{F}", FeaturePhrase(r.feature));
  return Capitalised(text);
}
