// A level file (levels/<pack>/<nn>.json) as written, characters by id, and the one reader of the
// format: the content loader, the level checker and the level generator all read levels here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.hpp"

/// The level record of a level file (see `LevelData`), the same in the file as written and in
/// the level the game plays.
struct LevelRecord {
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
};

/// Positions are in the level's own space (world units), rotations are Euler angles in degrees,
/// seat points are offsets from their seat. Characters are ids of characters.json.
struct LevelFile : LevelRecord {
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
    /// Empty when the file's entry is no usable character id.
    std::string character;
    /// Points of the walk, in order.
    std::vector<engine::Vec3> PathPoints;
  };
  struct Placement {
    /// Empty when the file's entry is no usable character id.
    std::string character;
    /// Id of one of this level's seats.
    std::string seat;
  };
  struct Hint {
    std::string text;
    /// The characters the line is about (usable ids only).
    std::vector<std::string> RefId;
    /// The hint's rule, for the level tool (the game ignores it); null when the file has none.
    nlohmann::json rule;
  };

  std::vector<Seat> seats;
  std::vector<Scenery> scenery;
  std::vector<Walker> walkers;
  /// Sets in play order, each in tray order.
  std::vector<std::vector<Placement>> LevelOrder;
  /// Hint sets; entry k belongs to set k.
  std::vector<std::vector<Hint>> HintOrders;

  /// The seat with this id, or null.
  const Seat* FindSeat(const std::string& id) const;

  /// Whether an id names a character of the cast.
  using IsCharacter = std::function<bool(const std::string& id)>;

  /// Reads `level`, a parsed level file, checking every rule that level play relies on. Each
  /// problem is appended to `problems` as "<file>: <where>: <what>" (just "<where>: <what>" when
  /// `file` is empty), and what could be read is returned. With `isCharacter`, a character id it
  /// rejects is a problem too ("... is no character of characters.json") and reads as empty.
  static LevelFile Read(const nlohmann::json& level, const std::string& file,
                        std::vector<std::string>& problems, const IsCharacter& isCharacter = {});
  /// The same, from the file at `path` (a JSON syntax error is reported with its line and
  /// column); `file` labels the problems.
  static LevelFile ReadFile(const std::string& path, const std::string& file,
                            std::vector<std::string>& problems,
                            const IsCharacter& isCharacter = {});
  /// The same, from a level file's text already read (null: the file could not be read, which
  /// is the one problem then).
  static LevelFile ReadText(const std::string* text, const std::string& file,
                            std::vector<std::string>& problems,
                            const IsCharacter& isCharacter = {});
};
