// Calendar days as numbers, and the streak of days on which the daily puzzle was solved.
#include <gtest/gtest.h>

#include <string>

#include "content/PlayDays.hpp"
#include "content/SharedInt.hpp"

namespace {

TEST(PlayDays, DatesAndDayNumbersMatchEitherWay) {
  struct Case {
    const char* date;
    // Day 0 is 1970-01-01. For 2000-02-29 that makes 30 years of 365 days, 7 leap days and 59 days
    // into the year: 10950 + 7 + 59 = 11016. The year 2100 has no leap day.
    int day;
  } cases[] = {{"1970-01-01", 0},     {"2000-02-29", 11016}, {"2026-12-25", 20812},
               {"2027-01-01", 20819}, {"2028-03-01", 21244}, {"2100-03-01", 47541}};
  for (const Case& c : cases) {
    EXPECT_EQ(PlayDays::Parse(c.date), c.day) << c.date;
    EXPECT_EQ(PlayDays::Text(c.day), c.date);
  }
  // A refused text gives -1, the number that stands for no day done yet in the streak cases below.
  for (const char* bad : {"2026-02-30", "2026-13-01", "26-12-25", "2026-12-25x", "", "1969-12-31"})
    EXPECT_EQ(PlayDays::Parse(bad), -1) << bad;
}

TEST(PlayDays, TheStreakGrowsDayByDayAndStartsAgainAfterAMissedDay) {
  struct Case {
    const char* what;
    int lastDone, streak, today;
    int streakAfter;
  } cases[] = {
      {"the first one ever", -1, 0, 100, 1},  {"the day after", 100, 4, 101, 5},
      {"the same day again", 101, 5, 101, 5}, {"after a missed day", 100, 4, 102, 1},
      {"a clock set back", 105, 3, 101, 1},
  };
  for (const Case& c : cases) {
    SharedInt done("DailyDone", c.lastDone), streak("DailyStreak", c.streak);
    // From last day 100 and streak 4, today 101 gives 5 and today 102 gives 1. A last day later
    // than today also restarts at 1, and the stored day moves back from 105 to 101.
    PlayDays::Record(c.today, &done, &streak);
    EXPECT_EQ(streak.Value(), c.streakAfter) << c.what;
    EXPECT_EQ(done.Value(), c.today) << c.what;
  }
  // What the home screen shows before today's is solved.
  EXPECT_EQ(PlayDays::ShownStreak(101, 100, 4), 4) << "yesterday's solved: still alive";
  EXPECT_EQ(PlayDays::ShownStreak(101, 101, 5), 5);
  EXPECT_EQ(PlayDays::ShownStreak(102, 100, 4), 0) << "a day missed: gone";
}

}  // namespace
