// Proposes a level for an author to edit: seat groups and scenery in a pack's style, a cast, a
// secret placement, and hints (rules and texts) that lead to exactly that placement.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "puzzle/LevelChecker.hpp"

/// What to generate.
struct GenerateOptions {
  int characters = 4;             // characters in the level, 1..24
  int sets = 1;                   // sets they come in, 1..characters
  bool setBySet = true;           // ShowSetLoading
  int spareSeats = 0;             // seats that stay empty
  uint32_t seed = 1;              // the same seed gives the same level
  std::string style = "pack_1";   // pack_1 .. pack_4: scenery and seat features
  std::vector<std::string> cast;  // character ids to choose from; empty: the whole cast
};

/// The level generator. Stateless.
class LevelGenerator {
 public:
  /// A level file, keys in the order an author reads them (the same shape the game reads) whose
  /// hints the check proves, or null with `error` set when the options cannot be met (too few
  /// characters to choose from, a size out of range, or no unique set of hints found for this
  /// seed).
  static nlohmann::ordered_json Generate(const GenerateOptions& options,
                                         const CharacterNames& names, std::string& error);

 private:
  static nlohmann::ordered_json Attempt(const GenerateOptions& options, const CharacterNames& names,
                                        uint32_t seed, std::string& error);
};
