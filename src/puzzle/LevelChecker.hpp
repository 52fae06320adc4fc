// Proves that a level's hints have exactly one answer, and that the answer is the level's own.
// Reads a level file as written (seats with their attributes, sets, hints with their rules).
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/LevelFile.hpp"
#include "puzzle/SeatingPuzzle.hpp"

/// What the check found in one puzzle: a set of a set-by-set level, or the whole of an
/// all-at-once level.
struct PuzzleReport {
  int set = 0;         // index of the set (0 for an all-at-once level)
  int characters = 0;  // characters to place
  int freeSeats = 0;   // seats free when the set is shown
  int hints = 0;
  int solutions = 0;                   // counted up to LevelChecker::kSolutionCap
  std::vector<std::string> redundant;  // texts of hints the answer does not need
};

/// Everything the check found in one level file.
struct LevelReport {
  std::string file;
  bool setBySet = false;
  int characters = 0;
  int sets = 0;
  int hints = 0;
  std::vector<PuzzleReport> puzzles;
  std::vector<std::string> errors;    // the level is broken: check fails
  std::vector<std::string> warnings;  // worth a look, not wrong

  bool ok() const { return errors.empty(); }
};

/// Characters by id, with the name their card shows.
using CharacterNames = std::map<std::string, std::string>;

/// The level check. Stateless.
class LevelChecker {
 public:
  /// Counting stops here: beyond it the exact number says nothing useful.
  static constexpr int kSolutionCap = 1000;

  /// Checks `level` (the parsed level file), read first by the game's own reader (`LevelFile`):
  /// what the game would refuse to load is reported in its words, and nothing more is checked.
  /// `file` only labels the report. Every character the level names must be in `cast`.
  static LevelReport Check(const nlohmann::json& level, const std::string& file,
                           const CharacterNames& cast);

  /// The seats of a level file as the rules see them (their attributes read). Sets `error` and
  /// returns what it could read when a seat's attributes are malformed.
  static std::vector<PuzzleSeat> ReadSeats(const LevelFile& level, std::string& error);
};
