// Today's puzzle and the tables of the endless table: levels the generator makes from a number,
// the same in every build that shares `kGeneratorVersion`.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "puzzle/LevelGenerator.hpp"

/// Stateless. What it makes passes the level check (one seating per puzzle, the as-seen rules),
/// since the generator checks every level before it hands it out.
class DailyPuzzle {
 public:
  /// Raised whenever a change to the generator changes what a number gives, so that builds
  /// that share it share their puzzles.
  static constexpr int kGeneratorVersion = 1;

  /// What the generator is asked for on day `day` (days since 1970-01-01): one of the four pack
  /// styles in turn, 5 to 8 characters through the week, one or two sets.
  static GenerateOptions DailyOptions(int day);
  /// Table `table` (from 1) of the endless table: 5 characters, one more every second table up
  /// to 12, in sets of about four, the pack styles in turn.
  static GenerateOptions TableOptions(int table);
  /// The level for `options`, trying further seeds in a fixed order when one gives none; null
  /// with `error` set only when none of them does (or the cast is too small).
  static nlohmann::ordered_json Make(GenerateOptions options, const CharacterNames& cast,
                                     std::string& error);
  /// The pack (0..3) whose setting `options.style` is.
  static int PackOf(const GenerateOptions& options);
};
