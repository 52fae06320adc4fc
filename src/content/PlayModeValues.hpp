// The values of the ways to play beside the road: today's puzzle and the endless table.
#pragma once

class SharedInt;

/// Made by the content loader (names in docs/content.md), whatever values.json declares; each
/// pointer is set in loaded content and belongs to the run's `ValueRegistry`.
struct PlayModeValues {
  /// What the level scene plays: `kRoad` (the catalogue's level, also a replay), `kDaily` or
  /// `kTable` (the level the generator made). Not saved.
  static constexpr int kRoad = 0, kDaily = 1, kTable = 2;
  SharedInt* playMode = nullptr;
  /// Today as a day number (days since 1970-01-01), set by the app from the clock or from
  /// `--daily-date`. Not saved.
  SharedInt* today = nullptr;
  /// The day of the last daily puzzle solved (-1: none) and the days in a row up to it. Saved.
  SharedInt* dailyDone = nullptr;
  SharedInt* dailyStreak = nullptr;
  /// Tables of the endless table won so far. Saved.
  SharedInt* tablesWon = nullptr;
};
