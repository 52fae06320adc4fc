// The seating puzzle of one set of a level: which characters may sit on which free seats so
// that every rule holds. Counts the placements by exhaustive search.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "puzzle/HintRule.hpp"

/// A seat as the rules see it: its group (table, bench, counter; empty for a lone seat), its
/// features ("window", "lamp", "end", ...) and its neighbours. Neighbour lists may be written on
/// one side only; the puzzle makes them mutual.
struct PuzzleSeat {
  std::string id;
  std::string table;
  std::set<std::string> features;
  std::vector<std::string> nextTo;
  std::vector<std::string> opposite;
};

/// A placement: character id -> seat id.
using Placement = std::map<std::string, std::string>;

/// A set's puzzle. Build it once, then ask it questions; it keeps no state between them.
class SeatingPuzzle {
 public:
  /// `seats`: every seat of the level. `seated`: characters already on their seats (earlier
  /// sets); those seats are not free. `characters`: the ids to place, in tray order. Rules may
  /// mention seated and unseated characters; the caller checks that they mention no one else.
  SeatingPuzzle(std::vector<PuzzleSeat> seats, Placement seated,
                std::vector<std::string> characters);

  /// Number of placements of the characters on the free seats that satisfy all `rules`,
  /// counting at most `cap` (the search stops there). The first `keep` placements found are
  /// appended to `found` when it is not null.
  int CountSolutions(const std::vector<HintRule>& rules, int cap,
                     std::vector<Placement>* found = nullptr, int keep = 1) const;

  /// Whether `rule` holds in `placement` (which must cover every character the rule names).
  bool Holds(const HintRule& rule, const Placement& placement) const;

  /// Seat ids that are free for this set, in level order.
  std::vector<std::string> FreeSeats() const;

  const std::vector<PuzzleSeat>& seats() const { return seats_; }

 private:
  // A rule with its characters resolved to indices into chars_ (-1: not in this puzzle).
  struct Compiled {
    const HintRule* rule = nullptr;
    int who = -1, other = -1, a = -1, b = -1;
    std::vector<Compiled> parts;
  };
  Compiled Compile(const HintRule& rule) const;
  bool HoldsIndexed(const Compiled& rule, const std::vector<int>& seatOf) const;
  int CharIndex(const std::string& id) const;

  std::vector<PuzzleSeat> seats_;
  std::map<std::string, int> seatIndex_;
  std::vector<std::vector<bool>> adjacent_, facing_;
  std::vector<std::string> chars_;  // unseated first, then seated
  size_t unseated_ = 0;
  std::vector<int> fixedSeat_;  // per seated character (index - unseated_)
  std::vector<bool> taken_;
};
