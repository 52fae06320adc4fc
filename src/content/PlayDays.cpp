/*
 * Converts between calendar dates and day numbers, and keeps a streak on top of them. DayNumber
 * and Text are inverses for real dates, which Parse uses to reject impossible ones. The streak
 * methods then need only compare whole numbers.
 */
#include "content/PlayDays.hpp"

#include <cstdio>

#include "content/SharedInt.hpp"

int PlayDays::DayNumber(int year, int month, int day) {
  // Days from civil (the era arithmetic keeps every step an exact integer).
  year -= month <= 2 ? 1 : 0;
  // Rounds down for negative years too: -1 becomes -400 / 400 = -1, which leaves yoe at 399,
  // inside 0..399.
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yoe = year - era * 400;
  // Months count from March, so a leap day ends the shifted year; 1 January gives (153 * 10 + 2) /
  // 5 = 306.
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int PlayDays::Parse(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // A character after the day would fill tail and make the count 4.
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
    return -1;
  if (y < 1970 || m < 1 || m > 12 || d < 1 || d > 31) return -1;
  const int day = DayNumber(y, m, d);
  // 31 February and the like come back as another date.
  return Text(day) == text ? day : -1;
}

std::string PlayDays::Text(int day) {
  // Civil from days.
  const int z = day + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  const int y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

void PlayDays::Record(int today, SharedInt* lastDone, SharedInt* streak) {
  if (!lastDone || !streak) return;
  const int last = lastDone->Value();
  if (last == today) return;
  // After day 99, day 100 extends the streak; after day 98 it restarts at 1.
  streak->SetValue(last == today - 1 ? streak->Value() + 1 : 1);
  lastDone->SetValue(today);
}

int PlayDays::ShownStreak(int today, int lastDone, int streak) {
  return lastDone == today || lastDone == today - 1 ? streak : 0;
}
