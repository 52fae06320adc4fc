// A level file as plain data: the level record, seats, scenery, walkers, sets and hints by id.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.hpp"

class NpcInfo;

/// What the loader reads from one levels/<pack>/<nn>.json. The app's level builder turns the
/// seats, scenery and walkers into objects; the content layer fills the instance's `LevelData`
/// from the rest. Positions are in the level's own space (world units), rotations are Euler
/// angles in degrees, seat points are offsets from their seat.
struct LevelDesc {
  struct Seat {
    std::string id;
    /// Seat shape word ("chair", "stool", ...), as authored.
    std::string model;
    /// Id of the scenery item the seat belongs to; empty for none.
    std::string table;
    engine::Vec3 position;
    engine::Vec3 rotation;
    engine::Vec3 HoldPos;
    engine::Vec3 AirHoldPos;
    engine::Vec3 FallPos;
    /// Seat colour; `hasColor` false leaves it to the builder.
    bool hasColor = false;
    engine::Color color;
    /// For the level tool; the game ignores them.
    nlohmann::json attributes = nlohmann::json::object();
  };
  struct Scenery {
    std::string kind;
    /// Empty when no seat refers to the item.
    std::string id;
    engine::Vec3 position;
    engine::Vec3 rotation;
    engine::Vec3 scale{1, 1, 1};
    bool hasColor = false;
    engine::Color color;
  };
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
  };

  /// The file, relative to the data folder ("levels/pack_1/01.json").
  std::string file;

  // The level record (see `LevelData`).
  bool ShowSetLoading = false;
  engine::Vec3 CameraCenter;
  float MinFov = 0;
  float MaxFov = 0;
  engine::Vec2 MinClamp;
  engine::Vec2 MaxClamp;
  bool candraglevel = true;
  bool canzoomlevel = true;
  /// The level may be started with one card (its first hint names only its first character).
  bool OneCardStart = false;

  std::vector<Seat> seats;
  std::vector<Scenery> scenery;
  std::vector<Walker> walkers;
  /// Sets in play order, each in tray order.
  std::vector<std::vector<Placement>> LevelOrder;
  /// Hint sets; entry k belongs to set k.
  std::vector<std::vector<Hint>> HintOrders;

  /// The seat with this id, or null.
  const Seat* FindSeat(const std::string& id) const;
};
