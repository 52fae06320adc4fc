// Calendar days as whole numbers, and the streak of days on which the daily puzzle was solved.
#pragma once

#include <string>

class SharedInt;

/// Stateless. A day is the number of days since 1970-01-01 in the proleptic Gregorian calendar:
/// integers only, so every build counts the same.
class PlayDays {
 public:
  /// The day of a calendar date (month 1..12, day 1..31; not checked beyond that).
  static int DayNumber(int year, int month, int day);
  /// The day written "YYYY-MM-DD", or -1 when the text is no such date.
  static int Parse(const std::string& text);
  /// "YYYY-MM-DD" of a day.
  static std::string Text(int day);
  /// The daily puzzle of `today` is solved: `lastDone` becomes `today` and `streak` grows by one
  /// when the last one solved was yesterday's, stays when it was today's, and starts again at 1
  /// after a missed day. Null values: nothing.
  static void Record(int today, SharedInt* lastDone, SharedInt* streak);
  /// The streak as the home screen shows it on `today`: the saved one while it is still alive
  /// (today's or yesterday's puzzle solved), else 0.
  static int ShownStreak(int today, int lastDone, int streak);
};
