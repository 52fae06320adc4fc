// What each rule type allows, counted on one small layout.
#include <gtest/gtest.h>

#include <ostream>

#include "puzzle/SeatingPuzzle.hpp"

namespace {

// A table of four: a1 a2 along one side, b1 b2 facing them; a1 has the window.
// A bench of two beside it: c1 c2, c2 an end seat with a lamp.
std::vector<PuzzleSeat> Layout() {
  return {
      {"a1", "t", {"window"}, {"a2"}, {"b1"}},
      {"a2", "t", {}, {}, {"b2"}},
      {"b1", "t", {}, {"b2"}, {}},
      {"b2", "t", {}, {}, {}},
      {"c1", "bench", {"end"}, {"c2"}, {}},
      {"c2", "bench", {"end", "lamp"}, {}, {}},
  };
}

HintRule Rule(std::string type, std::string who, std::string other = "", std::string extra = "") {
  HintRule r;
  r.type = type;
  r.who = who;
  if (type == "table" || type == "notTable")
    r.table = other;
  else if (type == "feature" || type == "notFeature")
    r.feature = other;
  else if (type == "between") {
    r.a = other;
    r.b = extra;
  } else
    r.other = other;
  return r;
}

struct RuleCase {
  const char* name;
  std::vector<HintRule> rules;
  int placements;  // of mia and leo on the six free seats (30 with no rule)
};

void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.name;
}

class RuleCases : public testing::TestWithParam<RuleCase> {};

TEST_P(RuleCases, AllowExactlyTheirPlacements) {
  SeatingPuzzle puzzle(Layout(), {}, {"mia", "leo"});
  EXPECT_EQ(puzzle.CountSolutions(GetParam().rules, 1000), GetParam().placements);
}

INSTANTIATE_TEST_SUITE_P(
    TwoCharacters, RuleCases,
    testing::Values(RuleCase{"NoRule", {}, 30},
                    RuleCase{"Feature", {Rule("feature", "mia", "window")}, 5},
                    RuleCase{"NotFeature", {Rule("notFeature", "mia", "end")}, 20},
                    RuleCase{"Table", {Rule("table", "mia", "bench")}, 10},
                    RuleCase{"NotTable", {Rule("notTable", "mia", "bench")}, 20},
                    // Neighbour lists written on one side count both ways: a1-a2, b1-b2, c1-c2.
                    RuleCase{"NextTo", {Rule("nextTo", "mia", "leo")}, 6},
                    RuleCase{"NotNextTo", {Rule("notNextTo", "mia", "leo")}, 24},
                    RuleCase{"Opposite", {Rule("opposite", "mia", "leo")}, 4},
                    RuleCase{"SameTable", {Rule("sameTable", "mia", "leo")}, 14},
                    RuleCase{"NotSameTable", {Rule("notSameTable", "mia", "leo")}, 16},
                    RuleCase{"OppositeTheWindow",
                             {Rule("feature", "mia", "window"), Rule("opposite", "leo", "mia")},
                             1}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST(SeatingPuzzle, BetweenNeedsBothNeighbours) {
  // A row of three: only the middle seat is between two others.
  std::vector<PuzzleSeat> row = {
      {"s1", "r", {}, {"s2"}, {}}, {"s2", "r", {}, {"s3"}, {}}, {"s3", "r", {}, {}, {}}};
  SeatingPuzzle puzzle(row, {}, {"mia", "leo", "ada"});
  std::vector<Placement> found;
  EXPECT_EQ(puzzle.CountSolutions({Rule("between", "mia", "leo", "ada")}, 100, &found, 5), 2);
  for (const auto& p : found)
    EXPECT_EQ(p.at("mia"), "s2");
}

TEST(SeatingPuzzle, SeatedCharactersTakeTheirSeatsAndCanBeNamed) {
  // Ada already sits on c2 (set 1); Mia must sit next to her: only c1 is left.
  SeatingPuzzle puzzle(Layout(), {{"ada", "c2"}}, {"mia"});
  EXPECT_EQ(puzzle.FreeSeats().size(), 5u);
  std::vector<Placement> found;
  EXPECT_EQ(puzzle.CountSolutions({Rule("nextTo", "mia", "ada")}, 100, &found), 1);
  EXPECT_EQ(found[0].at("mia"), "c1");
  // A rule only about seated characters decides everything at once.
  EXPECT_EQ(puzzle.CountSolutions({Rule("feature", "ada", "window")}, 100), 0);
}

TEST(SeatingPuzzle, CountingStopsAtTheCap) {
  SeatingPuzzle puzzle(Layout(), {}, {"mia", "leo", "ada"});
  EXPECT_EQ(puzzle.CountSolutions({}, 1000), 120);
  EXPECT_EQ(puzzle.CountSolutions({}, 7), 7);
}

TEST(SeatingPuzzle, AnAllRuleNeedsEveryPart) {
  HintRule both;
  both.type = "all";
  both.rules = {Rule("table", "mia", "t"), Rule("notFeature", "mia", "window")};
  SeatingPuzzle puzzle(Layout(), {}, {"mia"});
  EXPECT_EQ(puzzle.CountSolutions({both}, 100), 3);
  EXPECT_EQ(both.Characters(), std::vector<std::string>{"mia"});
}

}  // namespace
