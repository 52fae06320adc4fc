/*
 * Checks one parsed level in stages, gathers the findings in a LevelReport, and finally counts the
 * seatings its hints allow. Check has the level read, turns its seats into PuzzleSeat values
 * through ReadSeats, collects sets and hint rules, compares the rules with RefIds and texts, looks
 * at the camera, and runs the solve lambda for each puzzle. Later stages look up what earlier ones
 * built, so Check returns at several points once errors has entries. In a set-by-set level each
 * set is a puzzle with the earlier characters already seated; otherwise the whole level is one
 * puzzle.
 */
#include "puzzle/LevelChecker.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

using nlohmann::json;

std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

// One hint line as the check needs it.
struct HintLine {
  std::string text;
  // Kept as a list in file order, so that a character named twice can still be noticed.
  std::vector<std::string> refIds;
  HintRule rule;
  std::string where;  // "HintOrders[1].HintInfos[2]"
};

// The order argument fixes the sequence of the names, since the placement itself is only used for
// lookup. Characters without a seat in it are left out.
std::string Describe(const Placement& p, const std::vector<std::string>& order) {
  std::string s;
  for (const auto& who : order) {
    auto it = p.find(who);
    if (it == p.end()) continue;
    if (!s.empty()) s += ", ";
    s += who + " on " + it->second;
  }
  return s;
}

void CheckCamera(const LevelFile& level, LevelReport& rep) {
  const engine::Vec3 center = level.CameraCenter;
  // The clamps are two-dimensional: their y holds the limit for the world's z.
  const engine::Vec2 minC = level.MinClamp, maxC = level.MaxClamp;
  // The condition is written as a negated "all good" test, so a value that is not a number fails
  // it too.
  if (!(level.MinFov > 0 && level.MinFov <= level.MaxFov && level.MaxFov < 120))
    rep.errors.push_back("LevelData: MinFov must be above 0 and at most MaxFov (below 120)");
  // The small tolerance keeps a point that lies exactly on a bound from failing through
  // floating-point rounding.
  auto inside = [&](double x, double z) {
    return x >= minC.x - 1e-6 && x <= maxC.x + 1e-6 && z >= minC.y - 1e-6 && z <= maxC.y + 1e-6;
  };
  if (!inside(center.x, center.z))
    rep.errors.push_back("LevelData.CameraCenter lies outside MinClamp..MaxClamp");
  // Zoomed in, the player pans to each seat: its spot must be within the pan bounds.
  for (const auto& s : level.seats) {
    if (!inside(s.position.x, s.position.z))
      rep.errors.push_back("seat " + Quote(s.id) + " cannot be brought to the centre of view: " +
                           "its x, z lie outside MinClamp..MaxClamp");
    // This is only a warning, so a level with a seat at x = 7 can still pass if its clamps reach
    // that far.
    if (std::abs(s.position.x) > 6 || std::abs(s.position.z) > 5)
      rep.warnings.push_back("seat " + Quote(s.id) + " lies outside the usual footprint " +
                             "(x in [-6, 6], z in [-5, 5])");
  }
}

}  // namespace

// Stops at the first malformed attribute. The seat being read is then not added, so the result
// holds just the seats before it, and the caller has to test error before using the list.
std::vector<PuzzleSeat> LevelChecker::ReadSeats(const LevelFile& level, std::string& error) {
  std::vector<PuzzleSeat> seats;
  for (const auto& s : level.seats) {
    const std::string where = "seat " + Quote(s.id);
    PuzzleSeat seat;
    seat.id = s.id;
    seat.table = s.table;
    // An explicit iterator is used because the attribute's key is needed along with its value.
    for (auto a = s.attributes.begin(); a != s.attributes.end(); ++a) {
      if (a.key() == "nextTo" || a.key() == "opposite") {
        // Must stay a reference: the ids read below go straight into the chosen list of the seat.
        auto& list = a.key() == "nextTo" ? seat.nextTo : seat.opposite;
        if (!a->is_array()) {
          error = where + ".attributes." + a.key() + " must be a list of seat ids";
          return seats;
        }
        for (const auto& n : *a) {
          if (!n.is_string()) {
            error = where + ".attributes." + a.key() + " must be a list of seat ids";
            return seats;
          }
          list.push_back(n.get<std::string>());
        }
      } else if (a->is_boolean()) {
        // An attribute set to false counts the same as one that is absent.
        if (a->get<bool>()) seat.features.insert(a.key());
      } else {
        error = where + ".attributes." + a.key() + " must be true or false";
        return seats;
      }
    }
    seats.push_back(std::move(seat));
  }
  return seats;
}

LevelReport LevelChecker::Check(const json& document, const std::string& file,
                                const CharacterNames& cast) {
  LevelReport rep;
  rep.file = file;
  auto& errors = rep.errors;
  // The file is read as the game reads it; a level the game would not load is not checked further.
  const LevelFile level = LevelFile::Read(
      document, "", errors, [&cast](const std::string& id) { return cast.count(id) > 0; });
  if (!errors.empty()) return rep;
  rep.setBySet = level.ShowSetLoading;

  std::string error;
  std::vector<PuzzleSeat> seats = ReadSeats(level, error);
  if (!error.empty()) {
    errors.push_back(error);
    return rep;
  }
  // Seat ids are unique and tables are scenery items: the reader saw to that.
  std::set<std::string> seatIds, groups, features;
  // All ids are gathered before any link is checked, because a seat may name a neighbour that
  // comes later in the list.
  for (const auto& s : seats)
    seatIds.insert(s.id);
  for (const auto& s : seats) {
    // Only groups that have at least one seat are collected, so a rule about a table without seats
    // is reported further down.
    if (!s.table.empty()) groups.insert(s.table);
    for (const auto& f : s.features)
      features.insert(f);
    for (const auto& n : s.nextTo)
      if (!seatIds.count(n))
        errors.push_back("seat " + Quote(s.id) + " is next to unknown seat " + Quote(n));
    for (const auto& n : s.opposite)
      if (!seatIds.count(n))
        errors.push_back("seat " + Quote(s.id) + " is opposite unknown seat " + Quote(n));
  }
  // The puzzles below are built from these seats, so links to unknown seats must not get past this
  // point.
  if (!errors.empty()) return rep;

  // The sets, in play order.
  std::vector<std::vector<std::string>> sets;
  // The level's own answer, character to seat. Solutions are compared with it, and it supplies the
  // seats of earlier sets.
  Placement correct;
  // Index of the set in which each character arrives, counted from 0.
  std::map<std::string, int> setOf;
  // Each seat is one character's (the reader saw to that); set by set, the game would let a
  // character come back in a later set, but the puzzle seats everyone once.
  for (size_t k = 0; k < level.LevelOrder.size(); ++k) {
    std::string where = "LevelOrder[" + std::to_string(k) + "]";
    // Added before the entries are read, so that sets[k] matches LevelOrder[k] even when that set
    // turns out empty.
    sets.emplace_back();
    for (size_t i = 0; i < level.LevelOrder[k].size(); ++i) {
      const LevelFile::Placement& d = level.LevelOrder[k][i];
      std::string at = where + ".Datas[" + std::to_string(i) + "]";
      const std::string& who = d.character;
      const std::string& seat = d.seat;
      // The first appearance wins and the repeat is left out of the set, so reading can go on and
      // report further repeats in the same run.
      if (setOf.count(who)) {
        errors.push_back(at + ": " + who + " appears twice in the level");
        continue;
      }
      setOf[who] = static_cast<int>(k);
      correct[who] = seat;
      sets.back().push_back(who);
    }
  }
  rep.sets = static_cast<int>(sets.size());
  rep.characters = static_cast<int>(correct.size());

  // The hint sets.
  std::vector<std::vector<HintLine>> hintSets;
  for (size_t k = 0; k < level.HintOrders.size(); ++k) {
    std::string where = "HintOrders[" + std::to_string(k) + "]";
    // Added even if no line of the set can be used, so that the index k keeps meaning the same set
    // in the loops below.
    hintSets.emplace_back();
    for (size_t i = 0; i < level.HintOrders[k].size(); ++i) {
      const LevelFile::Hint& h = level.HintOrders[k][i];
      HintLine line;
      line.where = where + ".HintInfos[" + std::to_string(i) + "]";
      line.text = h.text;
      line.refIds = h.RefId;
      std::string label = line.where + " " + Quote(line.text);
      // A hint without a rule cannot take part in the count, so it is an error here and not merely
      // skipped.
      if (h.rule.is_null()) {
        errors.push_back(label + " has no rule");
        continue;
      }
      auto rule = HintRule::FromJson(h.rule, error);
      if (!rule) {
        errors.push_back(label + ": " + error);
        continue;
      }
      line.rule = *rule;
      hintSets.back().push_back(std::move(line));
    }
  }
  // In an all-at-once level all hints are pooled, so the number of entries does not matter there.
  if (rep.setBySet && hintSets.size() > sets.size())
    rep.warnings.push_back(
        "HintOrders has more entries than LevelOrder; the extra ones never show");
  for (const auto& hs : hintSets)
    rep.hints += static_cast<int>(hs.size());
  if (!errors.empty()) return rep;

  // Every hint: its rule names characters who are (or will be, for this set) on the scene, its
  // RefId lists exactly those of them whose cards are in the tray, and its words fit the scene.
  for (size_t k = 0; k < hintSets.size(); ++k) {
    for (const auto& line : hintSets[k]) {
      std::string label = line.where + " " + Quote(line.text);
      // The characters RefId should list, worked out from the rule and compared with the file
      // below.
      std::set<std::string> expected;
      // An "all" rule is judged by its parts, which may be "all" rules themselves. A std::function
      // is used because a lambda held in auto cannot call itself by name.
      std::function<void(const HintRule&)> visit = [&](const HintRule& r) {
        if (r.type == "all") {
          for (const auto& p : r.rules)
            visit(p);
          return;
        }
        if (!r.table.empty() && !groups.count(r.table))
          errors.push_back(label + ": no seat belongs to " + Quote(r.table));
        if (!r.feature.empty() && !features.count(r.feature))
          errors.push_back(label + ": no seat has the feature " + Quote(r.feature));
      };
      visit(line.rule);
      for (const auto& who : line.rule.Characters()) {
        auto it = setOf.find(who);
        if (it == setOf.end()) {
          errors.push_back(label + ": the rule names " + who + ", who is not in the level");
          continue;
        }
        // Set indexes start at 0 and messages at 1: a hint in set index 0 about a character with
        // index 1 is reported as "only comes in set 2".
        if (rep.setBySet && it->second > static_cast<int>(k)) {
          errors.push_back(label + ": the rule names " + who + ", who only comes in set " +
                           std::to_string(it->second + 1));
          continue;
        }
        // Characters of earlier sets are already seated: they have no card to link.
        if (!rep.setBySet || it->second == static_cast<int>(k)) expected.insert(who);
      }
      std::set<std::string> given(line.refIds.begin(), line.refIds.end());
      if (given.size() != line.refIds.size())
        errors.push_back(label + ": RefId names a character twice");
      // Comparing sets makes the order of RefId irrelevant. The message shows the ids as written,
      // repeats included.
      if (given != expected) {
        std::string want, have;
        for (const auto& w : expected)
          want += (want.empty() ? "" : ", ") + w;
        for (const auto& w : line.refIds)
          have += (have.empty() ? "" : ", ") + w;
        errors.push_back(label + ": RefId is [" + have + "] but the rule is about [" + want + "]");
      }
      // The card name is searched for as an exact, case-sensitive piece of the text. A miss is
      // only a warning, as an author may word a hint freely.
      for (const auto& who : line.rule.Characters()) {
        auto name = cast.find(who);
        if (name != cast.end() && line.text.find(name->second) == std::string::npos)
          rep.warnings.push_back(label + " does not say the name " + Quote(name->second));
      }
    }
  }
  // The first line can start the level with one card: it must be about the first card only.
  if (!hintSets.empty() && !hintSets[0].empty() && !sets.empty() && !sets[0].empty()) {
    const auto& first = hintSets[0][0];
    if (first.refIds != std::vector<std::string>{sets[0][0]})
      errors.push_back(first.where + " " + Quote(first.text) + ": the first hint must be about " +
                       sets[0][0] + " (the first card) alone");
  }
  // Camera errors are added to those from the hints, and either kind keeps the puzzles from being
  // solved.
  CheckCamera(level, rep);
  if (!errors.empty()) return rep;

  // The puzzles themselves.
  auto solve = [&](int setIndex, const std::vector<std::string>& chars, const Placement& seated,
                   const std::vector<const HintLine*>& lines) {
    PuzzleReport pr;
    pr.set = setIndex;
    pr.characters = static_cast<int>(chars.size());
    pr.hints = static_cast<int>(lines.size());
    SeatingPuzzle puzzle(seats, seated, chars);
    pr.freeSeats = static_cast<int>(puzzle.FreeSeats().size());
    std::vector<HintRule> rules;
    for (const auto* l : lines)
      rules.push_back(l->rule);
    std::string label = rep.setBySet ? "set " + std::to_string(setIndex + 1) : "the level";
    Placement answer;
    for (const auto& who : chars)
      answer[who] = correct[who];
    // Testing each hint against the level's own answer names the very line that contradicts it,
    // which the solution count alone could not do.
    for (const auto* l : lines)
      if (!puzzle.Holds(l->rule, answer))
        errors.push_back(label + ": " + l->where + " " + Quote(l->text) +
                         " is not true of the CorrectSlots");
    // Two sample placements are enough: the first is shown in messages, and the second shows who
    // can move.
    std::vector<Placement> found;
    pr.solutions = puzzle.CountSolutions(rules, kSolutionCap, &found, 2);
    if (pr.solutions == 0) {
      errors.push_back(label + ": no placement fits all the hints");
    } else if (pr.solutions > 1) {
      // Lists the characters whose seats differ between the two samples. If mia has s1 in one and
      // s2 in the other while leo keeps s3, only mia is named; with more than two solutions,
      // others may move as well.
      std::string loose;
      for (const auto& who : chars)
        if (found[0].at(who) != found[1].at(who)) loose += (loose.empty() ? "" : ", ") + who;
      errors.push_back(label + ": the hints allow " +
                       (pr.solutions >= kSolutionCap ? std::string("at least ") : "") +
                       std::to_string(pr.solutions) + " placements (" + loose +
                       " can move; for one: " + Describe(found[0], chars) + ")");
    } else if (found[0] != answer) {
      errors.push_back(label + ": the hints lead to " + Describe(found[0], chars) +
                       ", but the CorrectSlots say " + Describe(answer, chars));
    } else {
      // Each hint is dropped alone and the rest counted again. The cap of 2 suffices, since only
      // "one" or "more than one" matters. Hints are judged singly: if two say the same thing, both
      // are listed, though one of them has to stay.
      for (size_t i = 0; i < rules.size(); ++i) {
        std::vector<HintRule> without = rules;
        without.erase(without.begin() + static_cast<long>(i));
        if (puzzle.CountSolutions(without, 2) == 1) pr.redundant.push_back(lines[i]->text);
      }
    }
    // The report is added for failed puzzles too, so their counts can still be shown.
    rep.puzzles.push_back(pr);
  };

  if (rep.setBySet) {
    Placement seated;
    for (size_t k = 0; k < sets.size(); ++k) {
      // Pointers into hintSets, which must not change while the puzzles are being solved.
      std::vector<const HintLine*> lines;
      for (const auto& l : hintSets[k])
        lines.push_back(&l);
      solve(static_cast<int>(k), sets[k], seated, lines);
      // Done after solving, so the set's own characters are still to be placed while it is
      // checked. The seats come from the level's answer, so a set with faulty hints does not upset
      // the sets after it.
      for (const auto& who : sets[k])
        seated[who] = correct[who];
    }
  } else {
    std::vector<std::string> all;
    for (const auto& s : sets)
      all.insert(all.end(), s.begin(), s.end());
    std::vector<const HintLine*> lines;
    for (const auto& hs : hintSets)
      for (const auto& l : hs)
        lines.push_back(&l);
    // Nobody is seated beforehand, so every character has to be placed from the pooled hints.
    solve(0, all, Placement(), lines);
  }
  return rep;
}
