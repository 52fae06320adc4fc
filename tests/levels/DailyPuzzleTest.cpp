// Today's puzzle and the endless table: the generator's levels from a day or a table number are
// the same every time, read like shipped level files and have exactly one seating.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/MadeLevels.hpp"
#include "content/ContentLoader.hpp"
#include "content/GameContent.hpp"
#include "content/PlayDays.hpp"
#include "puzzle/DailyPuzzle.hpp"
#include "puzzle/LevelChecker.hpp"
#include "puzzle/PortableMath.hpp"
#include "support/TestPaths.hpp"

namespace {

// Builds levels with DailyPuzzle from a day number or a table number and runs each one through the
// level checker and the game's level reader. The shipped content and its cast are loaded once
// before the first test and shared by the whole suite: the cast goes to both generator and
// checker, the content to the reader. The last test needs none of this and holds PortableMath
// against the standard functions within small tolerances.
class MadeLevelsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> problems;
    content = ContentLoader::Load(ShippedDataDir(), problems).release();
    ASSERT_NE(content, nullptr) << (problems.empty() ? "" : problems.front());
    // Stays after the assertion, which leaves the function on a failed load, so the null content
    // is not dereferenced here.
    cast = MadeLevels::Cast(*content);
  }
  static void TearDownTestSuite() {
    delete content;
    content = nullptr;
  }
  // The check of a shipped level: one seating per puzzle, the hints' links, the as-seen rules.
  static ::testing::AssertionResult PassesTheChecks(const nlohmann::ordered_json& level,
                                                    const std::string& name) {
    // The generator hands over ordered JSON while the checker and reader work on the plain kind;
    // going through text converts it, much as if it had been read from a file.
    const nlohmann::json doc = nlohmann::json::parse(level.dump());
    LevelReport report = LevelChecker::Check(doc, name, cast);
    // Errors are looked at before the puzzles: a broken level can come back with no puzzles at
    // all, and the loop below would then find nothing wrong.
    if (!report.ok()) return ::testing::AssertionFailure() << name << ": " << report.errors[0];
    for (const PuzzleReport& p : report.puzzles)
      if (p.solutions != 1)
        return ::testing::AssertionFailure()
               << name << ", set " << p.set + 1 << ": " << p.solutions << " seatings";
    LevelDesc desc;
    desc.file = name;
    std::vector<std::string> problems;
    if (!ContentLoader::ReadLevel(doc, *content, desc, problems))
      return ::testing::AssertionFailure() << problems.front();
    return ::testing::AssertionSuccess();
  }

  static GameContent* content;
  static CharacterNames cast;
};
GameContent* MadeLevelsTest::content = nullptr;
CharacterNames MadeLevelsTest::cast;

TEST_F(MadeLevelsTest, AFixedDateGivesTheSameLevelTwiceAndItPassesTheChecks) {
  const int day = PlayDays::DayNumber(2026, 12, 25);
  std::string error;
  const auto first = DailyPuzzle::Make(DailyPuzzle::DailyOptions(day), cast, error);
  ASSERT_FALSE(first.is_null()) << error;
  const auto second = DailyPuzzle::Make(DailyPuzzle::DailyOptions(day), cast, error);
  // Ordered JSON keeps its keys as inserted, so equal text means the same key order as well as the
  // same values.
  EXPECT_EQ(first.dump(), second.dump());
  EXPECT_TRUE(PassesTheChecks(first, "daily 2026-12-25"));
  const auto next = DailyPuzzle::Make(DailyPuzzle::DailyOptions(day + 1), cast, error);
  EXPECT_NE(first.dump(), next.dump()) << "the next day has a puzzle of its own";
}

TEST_F(MadeLevelsTest, EveryDayOfAYearHasAPuzzleWithExactlyOneSeating) {
  const int start = PlayDays::DayNumber(2027, 1, 1);
  // 2027 is no leap year, so 365 days end on 31 December.
  for (int day = start; day < start + 365; ++day) {
    const GenerateOptions options = DailyPuzzle::DailyOptions(day);
    std::string error;
    const auto level = DailyPuzzle::Make(options, cast, error);
    ASSERT_FALSE(level.is_null()) << PlayDays::Text(day) << ": " << error;
    EXPECT_TRUE(PassesTheChecks(level, "daily " + PlayDays::Text(day)));
    // One seat stays spare: 5 characters need 6 seats.
    EXPECT_EQ(level["seats"].size(), static_cast<size_t>(options.characters + 1));
  }
}

TEST_F(MadeLevelsTest, TheEndlessTableGrowsAndEveryTablePassesTheChecks) {
  // Starts at 0 so that the first table passes the comparison; afterwards it holds the size of the
  // table before.
  int size = 0;
  for (int table : {1, 2, 5, 9, 16, 40}) {
    const GenerateOptions options = DailyPuzzle::TableOptions(table);
    EXPECT_GE(options.characters, size) << "table " << table;
    EXPECT_LE(options.characters, 12);
    size = options.characters;
    std::string error;
    const auto level = DailyPuzzle::Make(options, cast, error);
    ASSERT_FALSE(level.is_null()) << "table " << table << ": " << error;
    EXPECT_TRUE(PassesTheChecks(level, "table " + std::to_string(table)));
  }
  // The loop accepts equal sizes, so a table that stayed the same size throughout would fail only
  // here.
  EXPECT_GT(size, DailyPuzzle::TableOptions(1).characters);
}

TEST(PortableMath, AgreesWithTheStandardFunctionsToTheLastFewBits) {
  // Both signs, a value just below pi/2 where the cosine is nearly 0, and angles beyond a full
  // turn, such as 7.5 and 100.
  const double angles[] = {0, 0.1, -0.7, 1.5707963, 3.0, -3.14159, 7.5, -20.25, 100.0};
  for (double a : angles) {
    EXPECT_NEAR(PortableMath::Sin(a), std::sin(a), 1e-14) << a;
    EXPECT_NEAR(PortableMath::Cos(a), std::cos(a), 1e-14) << a;
  }
  const double values[] = {0, 0.05, 0.3, 0.41421356, 0.6, 1, 1.7, 12, -0.9, -250};
  for (double v : values)
    EXPECT_NEAR(PortableMath::Atan(v), std::atan(v), 1e-15) << v;
  // Each pair is y, then x: {1, -1} lies in the second quadrant and gives 3/4 pi. The four
  // quadrants come first, then points on the axes and the origin.
  const double pairs[][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, -2}, {3, 0}, {-3, 0}, {0, 0}};
  for (const auto& p : pairs)
    EXPECT_NEAR(PortableMath::Atan2(p[0], p[1]), std::atan2(p[0], p[1]), 1e-15)
        << p[0] << ", " << p[1];
  const double logs[] = {1, 2, 0.5, 0.7, 0.71, 3, 10, 1000, 20000, 1e-5};
  // The tolerance grows with the result: about 1.1e-13 for 20000, whose logarithm is near 9.9. The
  // added 1 keeps it above zero for log(1) = 0.
  for (double v : logs)
    EXPECT_NEAR(PortableMath::Log(v), std::log(v), 1e-14 * (1 + std::abs(std::log(v)))) << v;
  EXPECT_NEAR(PortableMath::Tan(19.0 * PortableMath::kPi / 180.0), std::tan(19.0 * M_PI / 180.0),
              1e-15);
}

}  // namespace
