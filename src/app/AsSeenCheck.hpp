// Whether a level reads as its hints mean it, seen through the game's own opening camera and
// heads-up display: every seat and named landmark in sight, features that mark their seats
// clearly, comparisons with one winner.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "puzzle/LevelGenerator.hpp"

class GameContent;

/// The "as seen" check of the level tool. It boots the level's real scene headless (the game's
/// camera framing, its display layout, its seats and scenery), looks from the opening view
/// (`CameraCenter`, `MaxFov`) and from `MinFov` centred on each seat, and measures on the
/// logical screen:
///
/// - covered: the share of an item's projected bounding box (sampled where the item itself is
///   drawn) hidden by scenery, by another seat's furniture, by the display or by the screen's
///   edge. A seat (its furniture and the figure that will sit there) and every landmark a rule
///   names may be covered by at most a quarter. A seat's own group (its table, bench or sofa)
///   never counts against it.
/// - named landmarks lie wholly on the screen.
/// - a feature marks its seats clearly: the screen distance from each seat's sitting figure to
///   the nearest drawn footprint of the feature (an umbrella's canopy, a tree's crown, the whole
///   of other items) is taken; the nearest unmarked seat must be at least 1.5 times as far as
///   the farthest marked one, and at least 1.5 times 30 pixels when a marked seat touches it.
/// - a label that compares ("the big plant", "the tall lamp") has a winner whose own size (area,
///   height or width as the word says, the perspective left out: a player allows for it) beats
///   every other item of its kind by a quarter.
/// - a sofa's seats sit on its cushions, one seat to a cushion.
/// - walkers keep clear of the seats and of the landmarks the rules name.
class AsSeenCheck {
 public:
  /// The fraction of an item that may be covered.
  static constexpr float kMostCovered = 0.25f;
  /// How much farther the nearest unmarked seat must be than the farthest marked one.
  static constexpr float kClearlyNearer = 1.5f;

  /// Loads the content of `data` for checking `files` (level files anywhere): the catalogue's
  /// first pack plays them, in order. Null with `problems` set when the game cannot load them.
  static std::unique_ptr<GameContent> LoadWith(const std::filesystem::path& data,
                                               const std::vector<std::filesystem::path>& files,
                                               std::vector<std::string>& problems);

  /// One line per problem of level `level` of pack `pack` of `content` (whose file, parsed, is
  /// `levelFile`); empty when it reads as its hints mean.
  static std::vector<std::string> Check(GameContent& content, int pack, int level,
                                        const nlohmann::json& levelFile);

  /// How many seeds `placecards-levels generate` tries, from the one asked for on.
  static constexpr uint32_t kSeedsTried = 60;
  /// What `Propose` found.
  struct Proposal {
    nlohmann::ordered_json level;       // the level that passed; null when none did
    uint32_t seed = 0;                  // the seed that gave it
    std::vector<std::string> findings;  // what the last level tried broke, as `Check` says it
    std::string error;                  // why the generator gave no level, when it never did
  };
  /// A level of `options` (with the cast and values of `data`) that the generator's hint check
  /// and these rules both pass: the seeds `options.seed` to `options.seed + seeds - 1` in turn,
  /// the first whose level reads as meant. False when none does.
  static bool Propose(const std::filesystem::path& data, GenerateOptions options,
                      const CharacterNames& cast, uint32_t seeds, Proposal& out);
};
