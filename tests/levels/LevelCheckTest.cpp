// The level check on small hand-made levels: one answer, two, none, a wrong CorrectSlot, a
// RefId that does not match its rule, a redundant hint, and the set-by-set rules.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "puzzle/LevelChecker.hpp"

namespace {

using nlohmann::json;

const CharacterNames kCast = {{"mia", "Mia"}, {"leo", "Leo"}, {"ada", "Ada"}, {"finn", "Finn"}};

// A seat as the game reads it: the check reads level files with the game's own reader.
json Seat(const std::string& id, const std::string& table, double x, json attributes) {
  return {{"id", id},
          {"model", "chair"},
          {"table", table},
          {"position", {x, 0, 0}},
          {"rotation", {0, 0, 0}},
          {"HoldPos", {0, 0.5, 0}},
          {"AirHoldPos", {0, 2, 0}},
          {"FallPos", {0, 0, 1}},
          {"attributes", attributes}};
}

json Hint(const std::string& text, json refIds, json rule) {
  return {{"Hint", text}, {"RefId", refIds}, {"rule", rule}};
}

// A bench of three seats, s1 - s2 - s3, s1 by the window, and a lone stool s4 at a counter.
// Mia takes the window seat, Leo sits next to her, Ada takes the stool.
json BaseLevel() {
  return {
      {"LevelData",
       {{"ShowSetLoading", true},
        {"CameraCenter", {0, 0, 0}},
        {"MinFov", 28},
        {"MaxFov", 40},
        {"MinClamp", {-3, -1}},
        {"MaxClamp", {3, 1}}}},
      {"seats",
       {Seat("s1", "bench", -2, {{"window", true}, {"end", true}, {"nextTo", {"s2"}}}),
        Seat("s2", "bench", -1, {{"nextTo", {"s3"}}}), Seat("s3", "bench", 0, {{"end", true}}),
        Seat("s4", "counter", 2, json::object())}},
      {"scenery",
       {{{"kind", "bench"}, {"id", "bench"}, {"position", {-1, 0, 0}}},
        {{"kind", "counter"}, {"id", "counter"}, {"position", {2, 0, 0.5}}}}},
      {"LevelOrder",
       {{{"Datas",
          {{{"NpcInfo", "mia"}, {"CorrectSlot", "s1"}},
           {{"NpcInfo", "leo"}, {"CorrectSlot", "s2"}},
           {{"NpcInfo", "ada"}, {"CorrectSlot", "s4"}}}}}}},
      {"HintOrders",
       {{{"HintInfos",
          {Hint("Mia wants the seat by the window", {"mia"},
                {{"type", "feature"}, {"who", "mia"}, {"feature", "window"}}),
           Hint("Leo and Mia are best friends: seat them side by side", {"leo", "mia"},
                {{"type", "nextTo"}, {"who", "leo"}, {"other", "mia"}}),
           Hint("Ada sits at the counter", {"ada"},
                {{"type", "table"}, {"who", "ada"}, {"table", "counter"}})}}}}},
  };
}

json& Hints(json& level, int set = 0) {
  return level["HintOrders"][set]["HintInfos"];
}

struct CheckCase {
  const char* name;
  std::function<void(json&)> change;
  int solutions;                    // of the first puzzle; -1: not solved (broken before)
  std::vector<const char*> errors;  // a part of each error expected, in order
  const char* redundant;            // text of a hint reported redundant; nullptr: none
};

void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

class LevelCheckCases : public testing::TestWithParam<CheckCase> {};

TEST_P(LevelCheckCases, ReportsWhatTheHintsAllow) {
  const CheckCase& c = GetParam();
  json level = BaseLevel();
  c.change(level);
  LevelReport rep = LevelChecker::Check(level, "fixture.json", kCast);
  std::string all;
  for (const auto& e : rep.errors)
    all += e + "\n";
  ASSERT_EQ(rep.errors.size(), c.errors.size()) << all;
  for (size_t i = 0; i < c.errors.size(); ++i)
    EXPECT_NE(rep.errors[i].find(c.errors[i]), std::string::npos) << all;
  if (c.solutions >= 0) {
    ASSERT_FALSE(rep.puzzles.empty());
    EXPECT_EQ(rep.puzzles[0].solutions, c.solutions);
  } else {
    EXPECT_TRUE(rep.puzzles.empty());
  }
  if (c.redundant) {
    ASSERT_EQ(rep.puzzles.size(), 1u);
    ASSERT_EQ(rep.puzzles[0].redundant.size(), 1u);
    EXPECT_EQ(rep.puzzles[0].redundant[0], c.redundant);
  } else {
    for (const auto& p : rep.puzzles)
      EXPECT_TRUE(p.redundant.empty()) << p.redundant[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    SmallLevels, LevelCheckCases,
    testing::Values(
        CheckCase{"OneSolution", [](json&) {}, 1, {}, nullptr},
        CheckCase{"TwoSolutions",
                  // Without the friendship Leo could take s2 or s3.
                  [](json& l) { Hints(l).erase(1); },
                  2,
                  {"the hints allow 2 placements (leo can move"},
                  nullptr},
        CheckCase{
            "NoSolution",
            [](json& l) {
              Hints(l).push_back(Hint("Leo would rather not sit beside Mia", {"leo", "mia"},
                                      {{"type", "notNextTo"}, {"who", "leo"}, {"other", "mia"}}));
              Hints(l).erase(1);
              // Leo must be beside Mia and must not be: nothing fits.
              Hints(l).push_back(Hint("Leo sits next to Mia", {"leo", "mia"},
                                      {{"type", "nextTo"}, {"who", "leo"}, {"other", "mia"}}));
            },
            0,
            {"is not true of the CorrectSlots", "no placement fits all the hints"},
            nullptr},
        CheckCase{"WrongCorrectSlot",
                  [](json& l) { l["LevelOrder"][0]["Datas"][1]["CorrectSlot"] = "s3"; },
                  1,
                  {"is not true of the CorrectSlots", "the hints lead to mia on s1, leo on s2"},
                  nullptr},
        CheckCase{"RefIdMissesACharacter",
                  [](json& l) { Hints(l)[1]["RefId"] = {"leo"}; },
                  -1,
                  {"RefId is [leo] but the rule is about [leo, mia]"},
                  nullptr},
        CheckCase{"RefIdNamesAnExtraCharacter",
                  [](json& l) {
                    Hints(l)[2]["RefId"] = {"ada", "mia"};
                  },
                  -1,
                  {"RefId is [ada, mia] but the rule is about [ada]"},
                  nullptr},
        CheckCase{"RedundantHint",
                  [](json& l) {
                    Hints(l).push_back(
                        Hint("Ada is happier away from the window", {"ada"},
                             {{"type", "notFeature"}, {"who", "ada"}, {"feature", "window"}}));
                  },
                  1,
                  {},
                  "Ada is happier away from the window"},
        CheckCase{"FirstHintAboutSomeoneElse",
                  [](json& l) { std::swap(Hints(l)[0], Hints(l)[2]); },
                  -1,
                  {"the first hint must be about mia (the first card) alone"},
                  nullptr},
        CheckCase{"HintWithoutRule",
                  [](json& l) { Hints(l)[2].erase("rule"); },
                  -1,
                  {"has no rule"},
                  nullptr},
        CheckCase{"UnknownRuleType",
                  [](json& l) { Hints(l)[2]["rule"]["type"] = "near"; },
                  -1,
                  {"unknown rule type \"near\""},
                  nullptr},
        CheckCase{"FeatureNoSeatHas",
                  [](json& l) { Hints(l)[0]["rule"]["feature"] = "lamp"; },
                  -1,
                  {"no seat has the feature \"lamp\""},
                  nullptr},
        CheckCase{"CharacterTwice",
                  [](json& l) { l["LevelOrder"][0]["Datas"][2]["NpcInfo"] = "mia"; },
                  -1,
                  {"\"mia\" already has a card in the tray", "\"ada\" is no character of set 0"},
                  nullptr},
        CheckCase{"SeatTwice",
                  [](json& l) { l["LevelOrder"][0]["Datas"][2]["CorrectSlot"] = "s1"; },
                  -1,
                  {"seat \"s1\" is already the seat of set 0, character 0"},
                  nullptr},
        CheckCase{"SeatOutsideThePanBounds",
                  [](json& l) {
                    l["LevelData"]["MaxClamp"] = {1, 1};
                  },
                  -1,
                  {"seat \"s4\" cannot be brought to the centre of view"},
                  nullptr},
        // Before: the check passed levels that the game refuses to load.
        CheckCase{"ALevelTheGameWouldNotLoad",
                  [](json& l) { l["seats"][3].erase("HoldPos"); },
                  -1,
                  {"seat \"s4\", HoldPos: is missing"},
                  nullptr},
        CheckCase{"AllAtOnceCountsTheWholeLevel",
                  [](json& l) { l["LevelData"]["ShowSetLoading"] = false; },
                  1,
                  {},
                  nullptr}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// Two sets: Mia and Leo first, then Ada and Finn, whose hints lean on where Mia sits.
json TwoSetLevel() {
  json level = BaseLevel();
  level["seats"].push_back(Seat("s5", "counter", 3, {{"nextTo", {"s4"}}, {"lamp", true}}));
  level["LevelOrder"][0]["Datas"].erase(2);
  level["LevelOrder"].push_back({{"Datas",
                                  {{{"NpcInfo", "ada"}, {"CorrectSlot", "s3"}},
                                   {{"NpcInfo", "finn"}, {"CorrectSlot", "s5"}}}}});
  Hints(level).erase(2);
  level["HintOrders"].push_back(
      {{"HintInfos",
        {Hint("Ada sits on the bench with Mia", {"ada"},
              {{"type", "sameTable"}, {"who", "ada"}, {"other", "mia"}}),
         Hint("Finn wants the seat under the lamp", {"finn"},
              {{"type", "feature"}, {"who", "finn"}, {"feature", "lamp"}})}}});
  return level;
}

TEST(LevelCheck, LaterSetsAreCheckedOnTheSeatsStillFree) {
  LevelReport rep = LevelChecker::Check(TwoSetLevel(), "two.json", kCast);
  ASSERT_TRUE(rep.ok()) << rep.errors[0];
  ASSERT_EQ(rep.puzzles.size(), 2u);
  EXPECT_EQ(rep.puzzles[0].solutions, 1);
  // Set 2: s1 and s2 are taken, so "on the bench with Mia" leaves Ada only s3.
  EXPECT_EQ(rep.puzzles[1].freeSeats, 3);
  EXPECT_EQ(rep.puzzles[1].solutions, 1);
}

TEST(LevelCheck, AHintOfALaterSetMayNotListSeatedCharactersInItsRefId) {
  json level = TwoSetLevel();
  Hints(level, 1)[0]["RefId"] = {"ada", "mia"};
  LevelReport rep = LevelChecker::Check(level, "two.json", kCast);
  ASSERT_EQ(rep.errors.size(), 1u);
  EXPECT_NE(rep.errors[0].find("\"mia\" is no character of set 1"), std::string::npos)
      << rep.errors[0];
}

TEST(LevelCheck, AHintMayNotNameACharacterOfALaterSet) {
  json level = TwoSetLevel();
  // Finn has no card yet, so the line links only Leo; its rule still names Finn.
  Hints(level, 0).push_back(Hint("Leo sits far from Finn", {"leo"},
                                 {{"type", "notSameTable"}, {"who", "leo"}, {"other", "finn"}}));
  LevelReport rep = LevelChecker::Check(level, "two.json", kCast);
  ASSERT_FALSE(rep.ok());
  EXPECT_NE(rep.errors[0].find("finn, who only comes in set 2"), std::string::npos)
      << rep.errors[0];
}

TEST(LevelCheck, ASetByASetLevelNeedsAHintSetForEverySet) {
  json level = TwoSetLevel();
  level["HintOrders"].erase(1);
  LevelReport rep = LevelChecker::Check(level, "two.json", kCast);
  ASSERT_FALSE(rep.ok());
  EXPECT_NE(rep.errors[0].find("set-by-set play needs one per set"), std::string::npos)
      << rep.errors[0];
}

TEST(LevelCheck, AllAtOnceTheSameHintsMustPinBothSetsTogether) {
  // Shown together, nobody is seated yet when Ada's hint is read: the whole level is one
  // puzzle, and it still has one answer.
  json level = TwoSetLevel();
  level["LevelData"]["ShowSetLoading"] = false;
  // Mia's card is in the tray too now, so the line links her as well.
  Hints(level, 1)[0]["RefId"] = {"ada", "mia"};
  LevelReport rep = LevelChecker::Check(level, "two.json", kCast);
  ASSERT_TRUE(rep.ok()) << rep.errors[0];
  ASSERT_EQ(rep.puzzles.size(), 1u);
  EXPECT_EQ(rep.puzzles[0].characters, 4);
  EXPECT_EQ(rep.puzzles[0].solutions, 1);
  // With Mia's seat also open to Ada, dropping Leo's friendship leaves Leo and Ada to swap.
  Hints(level)[1]["rule"] = {{"type", "sameTable"}, {"who", "leo"}, {"other", "mia"}};
  Hints(level)[1]["Hint"] = "Leo shares a bench with Mia";
  rep = LevelChecker::Check(level, "two.json", kCast);
  ASSERT_FALSE(rep.ok());
  EXPECT_EQ(rep.puzzles[0].solutions, 2);
}

}  // namespace
