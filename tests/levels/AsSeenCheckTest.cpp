// The as-seen rules of the level tool, each shown by a small level that breaks it: the level is
// booted in the game's own scene and looked at through its opening camera and display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AsSeenCheck.hpp"
#include "content/GameContent.hpp"
#include "support/TestPaths.hpp"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* file;
  const char* expected;     // a phrase of the finding; empty: nothing to find
  const char* absent = "";  // a phrase no finding may have
};

// Each fixture is the first one with one thing changed.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"reads-as-meant.json", ""},
      // A tree on the camera's side of the middle chair.
      {"hidden-seat.json", "seat s2 is"},
      // The plant the hint names stands behind a bookshelf.
      {"hidden-landmark.json", "the plant at (-2.8, 1) is 100% hidden, mostly by the shelf"},
      // The lamp stands so far forward that a view framed on the seats alone would leave it
      // under the hint list: the opening view frames it too, so nothing of the display hides
      // it, and all that is left to say is that it stands by no seat in particular.
      {"landmark-under-display.json", "\"lamp\" does not single out its seats", "display"},
      // The plant stands between the marked seat and its unmarked neighbour.
      {"ambiguous-feature.json", "\"plant\" does not single out its seats: unmarked s2"},
      // "the big plant" with two plants of one size.
      {"ambiguous-comparison.json", "no plant is clearly the big one"},
  };
  return cases;
}

class AsSeen : public testing::TestWithParam<size_t> {
 protected:
  static void SetUpTestSuite() {
    std::vector<fs::path> files;
    for (const Case& c : Cases())
      files.push_back(fs::path(FixturesDir()) / "asseen" / c.file);
    std::vector<std::string> problems;
    content = AsSeenCheck::LoadWith(ShippedDataDir(), files, problems).release();
    for (const auto& p : problems)
      ADD_FAILURE() << p;
  }
  static void TearDownTestSuite() {
    delete content;
    content = nullptr;
  }
  static GameContent* content;
};

GameContent* AsSeen::content = nullptr;

TEST_P(AsSeen, EachRuleIsCaughtByTheLevelThatBreaksIt) {
  ASSERT_NE(content, nullptr);
  const Case& c = Cases()[GetParam()];
  std::ifstream in(fs::path(FixturesDir()) / "asseen" / c.file);
  const nlohmann::json level = nlohmann::json::parse(in);
  const std::vector<std::string> found =
      AsSeenCheck::Check(*content, 0, static_cast<int>(GetParam()), level);
  std::string all;
  for (const auto& f : found)
    all += f + "\n";
  if (!*c.expected) {
    EXPECT_TRUE(found.empty()) << c.file << " reads as meant, yet:\n" << all;
    return;
  }
  EXPECT_NE(all.find(c.expected), std::string::npos)
      << c.file << ": expected \"" << c.expected << "\" among:\n"
      << all;
  if (*c.absent) {
    EXPECT_EQ(all.find(c.absent), std::string::npos)
        << c.file << ": no \"" << c.absent << "\" expected among:\n"
        << all;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AsSeen, testing::Range<size_t>(0, Cases().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                           std::string name = Cases()[info.param].file;
                           std::string out;
                           bool up = true;
                           for (char ch : name.substr(0, name.size() - 5)) {
                             if (ch == '-') {
                               up = true;
                               continue;
                             }
                             out += up ? static_cast<char>(std::toupper(ch)) : ch;
                             up = false;
                           }
                           return out;
                         });

}  // namespace

namespace {

TEST(AsSeenProposals, TheGeneratorProposesOnlyALevelThatReadsAsMeant) {
  CharacterNames cast = {{"mia", "Mia"}, {"leo", "Leo"}, {"ada", "Ada"}, {"finn", "Finn"}};
  GenerateOptions options;
  options.characters = 3;
  options.spareSeats = 1;
  options.seed = 1;
  options.cast = {"mia", "leo", "ada", "finn"};
  AsSeenCheck::Proposal p;
  ASSERT_TRUE(AsSeenCheck::Propose(ShippedDataDir(), options, cast, AsSeenCheck::kSeedsTried, p))
      << (p.findings.empty() ? p.error : p.findings.front());
  EXPECT_GE(p.seed, options.seed);
  // What it proposes, checked again from scratch, reads as meant.
  const fs::path file = fs::temp_directory_path() / "placecards-proposal-test.json";
  std::ofstream(file) << p.level.dump();
  std::vector<std::string> problems;
  auto content = AsSeenCheck::LoadWith(ShippedDataDir(), {file}, problems);
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(AsSeenCheck::Check(*content, 0, 0, nlohmann::json::parse(p.level.dump())).empty());
  fs::remove(file);
}

TEST(AsSeenProposals, NoSeedToTryMeansNoProposal) {
  CharacterNames cast = {{"mia", "Mia"}, {"leo", "Leo"}};
  GenerateOptions options;
  options.characters = 2;
  AsSeenCheck::Proposal p;
  EXPECT_FALSE(AsSeenCheck::Propose(ShippedDataDir(), options, cast, 0, p));
  EXPECT_TRUE(p.level.is_null());
}

}  // namespace
