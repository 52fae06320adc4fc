/*
 * Counts seatings by backtracking over integer indices instead of ids. The constructor numbers
 * seats and characters, makes the neighbour relations symmetric and marks occupied seats. Compile
 * resolves a rule's names once, so that HoldsIndexed can test it repeatedly against a vector of
 * seats per character. CountSolutions narrows each character's seats with the rules that wait for
 * that character alone, puts the most constrained characters first, and tests the remaining rules
 * as soon as their last character sits.
 */
#include "puzzle/SeatingPuzzle.hpp"

#include <algorithm>
#include <functional>

SeatingPuzzle::SeatingPuzzle(std::vector<PuzzleSeat> seats, Placement seated,
                             std::vector<std::string> characters)
    : seats_(std::move(seats)) {
  for (size_t i = 0; i < seats_.size(); ++i)
    seatIndex_[seats_[i].id] = static_cast<int>(i);
  size_t n = seats_.size();
  adjacent_.assign(n, std::vector<bool>(n, false));
  facing_.assign(n, std::vector<bool>(n, false));
  for (size_t i = 0; i < n; ++i) {
    for (const auto& id : seats_[i].nextTo) {
      auto it = seatIndex_.find(id);
      // A neighbour id that names no seat, or the seat itself, is ignored, so no seat is ever next
      // to itself.
      if (it == seatIndex_.end() || it->second == static_cast<int>(i)) continue;
      adjacent_[i][it->second] = adjacent_[it->second][i] = true;
    }
    for (const auto& id : seats_[i].opposite) {
      auto it = seatIndex_.find(id);
      if (it == seatIndex_.end() || it->second == static_cast<int>(i)) continue;
      facing_[i][it->second] = facing_[it->second][i] = true;
    }
  }
  chars_ = std::move(characters);
  // Must be read before the seated characters are appended. From here on an index below unseated_
  // is a character to place, and a higher index i has its seat in fixedSeat_[i - unseated_].
  unseated_ = chars_.size();
  taken_.assign(n, false);
  for (const auto& [who, seat] : seated) {
    auto it = seatIndex_.find(seat);
    chars_.push_back(who);
    // An unknown seat id gives -1, which makes the character count as sitting nowhere and blocks
    // no seat.
    fixedSeat_.push_back(it == seatIndex_.end() ? -1 : it->second);
    if (it != seatIndex_.end()) taken_[it->second] = true;
  }
}

int SeatingPuzzle::CharIndex(const std::string& id) const {
  for (size_t i = 0; i < chars_.size(); ++i)
    if (chars_[i] == id) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> SeatingPuzzle::FreeSeats() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < seats_.size(); ++i)
    if (!taken_[i]) out.push_back(seats_[i].id);
  return out;
}

SeatingPuzzle::Compiled SeatingPuzzle::Compile(const HintRule& r) const {
  Compiled c;
  // Only a pointer is kept, so the rule, including its nested parts, must outlive the compiled
  // form.
  c.rule = &r;
  c.who = CharIndex(r.who);
  c.other = CharIndex(r.other);
  c.a = CharIndex(r.a);
  c.b = CharIndex(r.b);
  for (const auto& p : r.rules)
    c.parts.push_back(Compile(p));
  return c;
}

bool SeatingPuzzle::HoldsIndexed(const Compiled& c, const std::vector<int>& seatOf) const {
  const HintRule& r = *c.rule;
  // Parts are judged before any look at the rule's own character, and an "all" without parts
  // holds.
  if (r.type == "all") {
    for (const auto& p : c.parts)
      if (!HoldsIndexed(p, seatOf)) return false;
    return true;
  }
  auto seat = [&](int ch) { return ch < 0 ? -1 : seatOf[ch]; };
  int w = seat(c.who);
  // A character who is nowhere (not in the puzzle) satisfies nothing.
  if (w < 0) return false;
  const PuzzleSeat& ws = seats_[w];
  if (r.type == "table") return ws.table == r.table;
  if (r.type == "notTable") return ws.table != r.table;
  if (r.type == "feature") return ws.features.count(r.feature) > 0;
  if (r.type == "notFeature") return ws.features.count(r.feature) == 0;
  if (r.type == "between") {
    int a = seat(c.a), b = seat(c.b);
    return a >= 0 && b >= 0 && adjacent_[w][a] && adjacent_[w][b];
  }
  int o = seat(c.other);
  // This also covers the negative rules: "notNextTo" and "notSameTable" fail, rather than hold,
  // while the other character has no seat.
  if (o < 0) return false;
  if (r.type == "nextTo") return adjacent_[w][o];
  if (r.type == "notNextTo") return !adjacent_[w][o];
  if (r.type == "opposite") return facing_[w][o];
  // Lone seats (no group) share a group with nobody.
  bool same = !ws.table.empty() && ws.table == seats_[o].table;
  if (r.type == "sameTable") return same;
  if (r.type == "notSameTable") return !same;
  return false;
}

bool SeatingPuzzle::Holds(const HintRule& rule, const Placement& placement) const {
  std::vector<int> seatOf(chars_.size(), -1);
  for (size_t i = 0; i < chars_.size(); ++i) {
    // Seated characters start from their fixed seat, which an entry in the placement then
    // overrides.
    if (i >= unseated_) seatOf[i] = fixedSeat_[i - unseated_];
    auto it = placement.find(chars_[i]);
    if (it == placement.end()) continue;
    auto s = seatIndex_.find(it->second);
    seatOf[i] = s == seatIndex_.end() ? -1 : s->second;
  }
  return HoldsIndexed(Compile(rule), seatOf);
}

int SeatingPuzzle::CountSolutions(const std::vector<HintRule>& rules, int cap,
                                  std::vector<Placement>* found, int keep) const {
  const size_t u = unseated_;
  const size_t nSeats = seats_.size();
  std::vector<int> seatOf(chars_.size(), -1);
  for (size_t i = u; i < chars_.size(); ++i)
    seatOf[i] = fixedSeat_[i - u];

  std::vector<Compiled> compiled;
  for (const auto& r : rules)
    compiled.push_back(Compile(r));
  // Which unseated characters each rule waits for.
  std::vector<std::vector<int>> waits(rules.size());
  for (size_t r = 0; r < rules.size(); ++r) {
    for (const auto& id : rules[r].Characters()) {
      int c = CharIndex(id);
      // Only characters still to be placed are waited for; a seated one already has its final seat
      // in seatOf.
      if (c >= 0 && static_cast<size_t>(c) < u) waits[r].push_back(c);
    }
    // Rules about seated characters only are settled before the search.
    if (waits[r].empty() && !HoldsIndexed(compiled[r], seatOf)) return 0;
  }

  // Each character's seats after its one-character rules.
  std::vector<std::vector<int>> domain(u);
  for (size_t c = 0; c < u; ++c) {
    for (size_t s = 0; s < nSeats; ++s) {
      if (taken_[s]) continue;
      // Seats the character tentatively with all other unseated ones still at -1, so only rules
      // waiting for exactly this one can be judged here.
      seatOf[c] = static_cast<int>(s);
      bool ok = true;
      for (size_t r = 0; r < rules.size() && ok; ++r)
        if (waits[r].size() == 1 && waits[r][0] == static_cast<int>(c))
          ok = HoldsIndexed(compiled[r], seatOf);
      if (ok) domain[c].push_back(static_cast<int>(s));
    }
    seatOf[c] = -1;
    if (domain[c].empty()) return 0;
  }
  size_t freeSeats = 0;
  for (size_t s = 0; s < nSeats; ++s)
    freeSeats += taken_[s] ? 0 : 1;
  if (freeSeats < u) return 0;

  // Most constrained first; among equals, the one most tied to those already chosen.
  std::vector<int> order;
  std::vector<bool> chosen(u, false);
  for (size_t k = 0; k < u; ++k) {
    int best = -1;
    int bestTies = -1;
    for (size_t c = 0; c < u; ++c) {
      if (chosen[c]) continue;
      int ties = 0;
      for (size_t r = 0; r < rules.size(); ++r) {
        const auto& w = waits[r];
        if (std::find(w.begin(), w.end(), static_cast<int>(c)) == w.end()) continue;
        for (int o : w)
          if (o != static_cast<int>(c) && chosen[o]) ++ties;
      }
      // With domains of 2, 5 and 5 seats the first character goes first; of the other two, the one
      // sharing more rules with it follows, so that shared rules cut the search early.
      if (best < 0 || domain[c].size() < domain[best].size() ||
          (domain[c].size() == domain[best].size() && ties > bestTies)) {
        best = static_cast<int>(c);
        bestTies = ties;
      }
    }
    chosen[best] = true;
    order.push_back(best);
  }
  std::vector<int> depthOf(u);
  for (size_t d = 0; d < u; ++d)
    depthOf[order[d]] = static_cast<int>(d);
  // The rules to check once the character at each depth has a seat.
  std::vector<std::vector<size_t>> checkAt(u);
  for (size_t r = 0; r < rules.size(); ++r) {
    // Rules with one waiting entry were used up by the domains, and those with none were settled
    // at the start.
    if (waits[r].size() < 2) continue;
    int deepest = 0;
    for (int c : waits[r])
      deepest = std::max(deepest, depthOf[c]);
    // A rule waiting for characters at depths 0 and 2 is tested at depth 2. Testing it sooner
    // would reject valid seatings, since a character without a seat satisfies nothing.
    checkAt[deepest].push_back(r);
  }

  int count = 0;
  // Starts from the occupied seats, so one test rules out both those and the seats given out
  // during the search.
  std::vector<bool> used = taken_;
  std::function<void(size_t)> place = [&](size_t d) {
    if (count >= cap) return;
    // Everyone has a seat and each rule passed on the way down. With nobody to place, this is
    // reached at once and the empty placement counts as one solution.
    if (d == u) {
      ++count;
      // The limit applies to the vector's total size, so entries it already holds count towards
      // keep.
      if (found && static_cast<int>(found->size()) < keep) {
        Placement p;
        for (size_t c = 0; c < u; ++c)
          p[chars_[c]] = seats_[seatOf[c]].id;
        found->push_back(std::move(p));
      }
      return;
    }
    int c = order[d];
    for (int s : domain[c]) {
      if (used[s]) continue;
      seatOf[c] = s;
      bool ok = true;
      for (size_t r : checkAt[d])
        if (!HoldsIndexed(compiled[r], seatOf)) {
          ok = false;
          break;
        }
      if (ok) {
        used[s] = true;
        place(d + 1);
        used[s] = false;
      }
      // Cleared on success and failure alike, so that seatOf again describes only the characters
      // at shallower depths.
      seatOf[c] = -1;
      if (count >= cap) return;
    }
  };
  place(0);
  return count;
}
