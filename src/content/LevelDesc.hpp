// A level file as plain data: the level record, seats, scenery, walkers, sets and hints by id.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/LevelFile.hpp"
#include "platform/Math.hpp"

class NpcInfo;

/// One levels/<pack>/<nn>.json as the game plays it: the `LevelFile` with its characters found in
/// the cast. The app's level builder turns the seats, scenery and walkers into objects; the
/// content layer fills the instance's `LevelData` from the rest. Positions are in the level's own
/// space (world units), rotations are Euler angles in degrees, seat points are offsets from their
/// seat.
struct LevelDesc : LevelRecord {
  // Seats and scenery as the file has them.
  using Seat = LevelFile::Seat;
  using Scenery = LevelFile::Scenery;
  struct Walker {
    /// A character of the cast (owned by the run's content).
    const NpcInfo* character = nullptr;
    /// Points of the walk, in order (level space, world units).
    std::vector<engine::Vec3> PathPoints;
  };
  struct Placement {
    const NpcInfo* character = nullptr;
    /// Id of one of this level's seats.
    std::string seat;
  };
  struct Hint {
    std::string text;
    std::vector<const NpcInfo*> RefId;
    /// The line's rule as the file has it (null for none): the game reads only which landmarks
    /// it names, so that the opening view shows them.
    nlohmann::json rule;
  };

  /// The file, relative to the data folder ("levels/pack_1/01.json").
  std::string file;

  std::vector<Seat> seats;
  std::vector<Scenery> scenery;
  std::vector<Walker> walkers;
  /// Sets in play order, each in tray order.
  std::vector<std::vector<Placement>> LevelOrder;
  /// Hint sets; entry k belongs to set k.
  std::vector<std::vector<Hint>> HintOrders;

  /// The seat with this id, or null.
  const Seat* FindSeat(const std::string& id) const;

  /// `f` with each character id looked up by `character` (which returns null for an unknown
  /// one): walkers and placements keep their entry with a null character, hint lines drop it.
  static LevelDesc Of(const LevelFile& f,
                      const std::function<const NpcInfo*(const std::string& id)>& character);
  /// The same, taking what it keeps from `f` instead of copying it.
  static LevelDesc Of(LevelFile&& f,
                      const std::function<const NpcInfo*(const std::string& id)>& character);
};
