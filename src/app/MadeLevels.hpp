// Makes today's puzzle and the tables of the endless table for the run's content, through the
// level generator, and reads them like level files.
#pragma once

#include <string>

#include "puzzle/LevelChecker.hpp"

class GameContent;

/// Stateless. The level lands in `GameContent::made`; the level scene of the returned pack plays
/// it while the play mode says so.
class MadeLevels {
 public:
  /// Makes the level of play mode `mode` (`PlayModeValues::kDaily`: the puzzle of the day in
  /// `content.modes.today`; `kTable`: the table after those won). Returns the pack (0..3) whose
  /// setting it has, or -1 with `error` set when none could be made.
  static int Make(GameContent& content, int mode, std::string& error);
  /// The pack whose setting (and level scene) the level of play mode `mode` has, without making
  /// it: the home screen picks the scene with it, and the scene makes the level behind the
  /// transition's curtain. -1 on the road.
  static int PackOf(const GameContent& content, int mode);
  /// The cast as the generator reads it: character id -> card name.
  static CharacterNames Cast(const GameContent& content);
  /// Today's local calendar day (days since 1970-01-01).
  static int TodayFromClock();
};
