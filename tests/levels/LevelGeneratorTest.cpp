// The level generator proposes levels that the check accepts, the same for the same seed.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "puzzle/LevelChecker.hpp"
#include "puzzle/LevelGenerator.hpp"
#include "puzzle/SightLine.hpp"

namespace {

// Ids are the names with a lower-case first letter, so "Mia" is stored under "mia". The tests
// below name ids in that form, and the refusal test relies on "bob" being absent.
CharacterNames Cast() {
  CharacterNames cast;
  const char* names[] = {"Mia", "Leo",  "Ada", "Finn", "Zoe",  "Omar", "Ivy",
                         "Max", "Luna", "Sam", "Nora", "Theo", "Ruby", "Kai"};
  for (const char* n : names) {
    std::string id = n;
    // Shifts the letter by the distance from 'A' to 'a', so 'M' becomes 'm'. This holds only for
    // names that start with a plain capital A to Z.
    id[0] = static_cast<char>(id[0] - 'A' + 'a');
    cast[id] = n;
  }
  return cast;
}

struct GenCase {
  const char* name;
  GenerateOptions options;
};

// GoogleTest finds this overload through the type's namespace and uses it to print the parameter;
// without it the case would show as raw bytes.
void PrintTo(const GenCase& c, std::ostream* os) {
  *os << c.name;
}

// The cast option is left as GenerateOptions sets it; a test that wants particular characters
// assigns it afterwards.
GenerateOptions Options(int size, int sets, bool setBySet, int spare, const std::string& style,
                        uint32_t seed) {
  GenerateOptions o;
  o.characters = size;
  o.sets = sets;
  o.setBySet = setBySet;
  o.spareSeats = spare;
  o.style = style;
  o.seed = seed;
  return o;
}

class GeneratedLevels : public testing::TestWithParam<GenCase> {};

TEST_P(GeneratedLevels, PassTheCheckWithOneAnswerPerPuzzle) {
  const GenerateOptions& o = GetParam().options;
  std::string error;
  auto level = LevelGenerator::Generate(o, Cast(), error);
  // A null value is how a failed generation shows, with the reason in error. Stopping here keeps
  // the lines below from reading a level that is not there.
  ASSERT_FALSE(level.is_null()) << error;
  // Writing the level out and parsing it again checks what a saved file would hold, not the object
  // in memory.
  LevelReport rep =
      LevelChecker::Check(nlohmann::json::parse(level.dump()), "generated.json", Cast());
  // The message is evaluated only when the assertion fails, so errors[0] is not touched for a
  // level that passes.
  ASSERT_TRUE(rep.ok()) << rep.errors[0];
  EXPECT_EQ(rep.characters, o.characters);
  EXPECT_EQ(rep.sets, o.sets);
  EXPECT_EQ(rep.setBySet, o.setBySet);
  EXPECT_EQ(level["seats"].size(), static_cast<size_t>(o.characters + o.spareSeats));
  // Set by set, each set is a puzzle of its own; all at once, the sets together form one.
  // TwelveInFourSets therefore expects 4 puzzles, and TenAllAtOnce expects 1 although it has 3
  // sets.
  EXPECT_EQ(rep.puzzles.size(), o.setBySet ? static_cast<size_t>(o.sets) : 1u);
  for (const auto& p : rep.puzzles)
    EXPECT_EQ(p.solutions, 1);
  // Every line has words for the player, not just a rule.
  for (const auto& hs : level["HintOrders"])
    for (const auto& h : hs["HintInfos"]) {
      std::string text = h["Hint"];
      EXPECT_EQ(text.find('{'), std::string::npos) << text;
      EXPECT_GE(text.size(), 10u) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, GeneratedLevels,
    testing::Values(GenCase{"TwoInTheGarden", Options(2, 1, true, 1, "pack_1", 1)},
                    GenCase{"FourAtTheCafe", Options(4, 1, true, 0, "pack_2", 2)},
                    GenCase{"SixInTwoSets", Options(6, 2, true, 1, "pack_3", 3)},
                    GenCase{"SevenAllAtOnce", Options(7, 2, false, 1, "pack_4", 4)},
                    GenCase{"TwelveInFourSets", Options(12, 4, true, 2, "pack_4", 5)},
                    GenCase{"TenAllAtOnce", Options(10, 3, false, 2, "pack_1", 6)}),
    [](const testing::TestParamInfo<GenCase>& info) { return std::string(info.param.name); });

TEST(LevelGenerator, TheSameSeedGivesTheSameLevel) {
  std::string error;
  auto o = Options(6, 2, true, 1, "pack_2", 42);
  auto a = LevelGenerator::Generate(o, Cast(), error);
  auto b = LevelGenerator::Generate(o, Cast(), error);
  // Only the seed differs from the two calls above, so a difference in the third level can come
  // from nothing else in the options.
  o.seed = 43;
  auto c = LevelGenerator::Generate(o, Cast(), error);
  EXPECT_EQ(a.dump(), b.dump());
  // Also catches the case where all three calls fail: each null would dump as the same text
  // "null".
  EXPECT_NE(a.dump(), c.dump());
}

TEST(LevelGenerator, KeepsToTheCastItIsGiven) {
  std::string error;
  auto o = Options(3, 1, true, 0, "pack_1", 7);
  o.cast = {"zoe", "kai", "ruby"};
  auto level = LevelGenerator::Generate(o, Cast(), error);
  ASSERT_FALSE(level.is_null()) << error;
  // One set was asked for, so the first entry of LevelOrder holds everyone who is seated.
  for (const auto& d : level["LevelOrder"][0]["Datas"]) {
    std::string who = d["NpcInfo"];
    EXPECT_TRUE(who == "zoe" || who == "kai" || who == "ruby") << who;
  }
}

TEST(LevelGenerator, RefusesWhatItCannotMake) {
  struct Bad {
    GenerateOptions options;
    const char* error;
  };
  // Each case spoils one setting: 15 characters against a cast of 14, 5 sets for 4 characters, a
  // style that is not known, and a cast with an unknown id.
  auto tooMany = Options(15, 1, true, 0, "pack_1", 1);
  auto noSets = Options(4, 5, true, 0, "pack_1", 1);
  auto style = Options(4, 1, true, 0, "pack_9", 1);
  auto stranger = Options(2, 1, true, 0, "pack_1", 1);
  stranger.cast = {"mia", "bob"};
  for (const Bad& bad : {Bad{tooMany, "--size"}, Bad{noSets, "--sets"}, Bad{style, "unknown style"},
                         Bad{stranger, "\"bob\" is no character"}}) {
    // Declared inside the loop so that the message of one case cannot satisfy the search in the
    // next.
    std::string error;
    EXPECT_TRUE(LevelGenerator::Generate(bad.options, Cast(), error).is_null());
    // Looks for a fragment, so the wording around it may change as long as the option or id at
    // fault is still named.
    EXPECT_NE(error.find(bad.error), std::string::npos) << error;
  }
}

}  // namespace

// The commands the shipped packs were made with: pack, characters, sets, set by set, spare seats,
// seed. The generator now places what marks a seat where the camera sees past it.
TEST(LevelGenerator, PutsNoTallItemBetweenTheCameraAndASeat) {
  struct Command {
    int pack, characters, sets;
    bool setBySet;
    int spare;
    uint32_t seed;
  };
  const Command commands[] = {
      {1, 2, 1, true, 1, 100},  {1, 3, 1, true, 0, 101},   {1, 4, 1, true, 0, 102},
      {1, 4, 2, true, 1, 103},  {1, 5, 1, false, 1, 104},  {1, 8, 2, true, 2, 105},
      {1, 6, 2, false, 1, 106}, {1, 7, 2, true, 1, 107},   {1, 8, 2, false, 1, 108},
      {1, 9, 3, true, 2, 109},  {2, 3, 1, true, 1, 200},   {2, 4, 1, true, 1, 201},
      {2, 5, 2, true, 1, 202},  {2, 5, 1, false, 1, 203},  {2, 6, 2, true, 1, 204},
      {2, 9, 3, true, 2, 205},  {2, 7, 2, false, 1, 206},  {2, 8, 2, true, 2, 207},
      {2, 9, 3, false, 1, 208}, {2, 10, 3, true, 2, 209},  {3, 3, 1, true, 1, 300},
      {3, 4, 1, true, 1, 301},  {3, 5, 2, true, 1, 302},   {3, 6, 2, false, 1, 303},
      {3, 7, 2, true, 1, 304},  {3, 10, 3, true, 2, 305},  {3, 8, 2, false, 2, 306},
      {3, 9, 3, true, 2, 307},  {3, 10, 3, false, 2, 308}, {3, 11, 4, true, 2, 309},
      {4, 3, 1, true, 1, 400},  {4, 5, 1, true, 1, 401},   {4, 6, 2, true, 1, 402},
      {4, 7, 2, false, 1, 403}, {4, 8, 2, true, 2, 404},   {4, 10, 3, true, 2, 405},
      {4, 9, 3, false, 2, 406}, {4, 10, 3, true, 2, 407},  {4, 11, 3, false, 2, 408},
      {4, 12, 4, true, 2, 409}};
  // The same kinds as in the shipped-level test of tall items; a kind added to one list belongs in
  // the other too.
  const std::set<std::string> tall = {"umbrella", "tree",  "lamp", "plant",
                                      "window",   "shelf", "board"};
  for (const auto& c : commands) {
    GenerateOptions o = Options(c.characters, c.sets, c.setBySet, c.spare,
                                "pack_" + std::to_string(c.pack), c.seed);
    std::string error;
    auto level = LevelGenerator::Generate(o, Cast(), error);
    // Ends the whole test at the first command that yields no level, whereas hidden seats below
    // are reported for each command and the loop goes on.
    ASSERT_FALSE(level.is_null()) << error;
    std::string all;
    for (const auto& hidden : SightLine::HiddenSeats(nlohmann::json::parse(level.dump()), tall))
      all += "\n  " + hidden;
    EXPECT_TRUE(all.empty()) << "pack " << c.pack << " seed " << c.seed << all;
  }
}
